# The sample configuration file that the option table writes (the option_docs target), every key
# commented out with its meaning, installed as /etc/lollyvale/lollyvale.conf (${CMAKE_INSTALL_SYSCONFDIR}/lollyvale).
# Under the prefix /usr the configuration goes to /etc, not /usr/etc, as GNUInstallDirs' full path says;
# under any other prefix it stays inside the prefix, so that a moved or temporary install holds it.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(lv_sysconfdir ${CMAKE_INSTALL_FULL_SYSCONFDIR})
else()
  set(lv_sysconfdir ${CMAKE_INSTALL_SYSCONFDIR})
endif()
install(FILES ${PROJECT_BINARY_DIR}/lollyvale.conf DESTINATION ${lv_sysconfdir}/lollyvale)
