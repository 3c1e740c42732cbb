# The sample configuration file, every option of `lollyvale --help` commented out with its meaning,
# installed as /etc/lollyvale/lollyvale.conf (${CMAKE_INSTALL_SYSCONFDIR}/lollyvale).
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/lollyvale.conf
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/sample-config.sh $<TARGET_FILE:lollyvale> ${PROJECT_BINARY_DIR}/lollyvale.conf
  DEPENDS lollyvale ${CMAKE_SOURCE_DIR}/scripts/sample-config.sh
  VERBATIM)
add_custom_target(sample_config ALL DEPENDS ${PROJECT_BINARY_DIR}/lollyvale.conf)
install(FILES ${PROJECT_BINARY_DIR}/lollyvale.conf DESTINATION ${CMAKE_INSTALL_SYSCONFDIR}/lollyvale)
