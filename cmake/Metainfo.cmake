# The AppStream metainfo, from data/lollyvale.metainfo.xml.
#
# The project's web address, LV_HOMEPAGE_URL, is a build setting. Where it is set, the metainfo names it
# as the home page, its /issues as the bug tracker, and its /screenshots/ as the place of four
# screenshots that the build makes by playing the game itself headless (the title, the board, a
# mini-game, the kitchen: ${CMAKE_BINARY_DIR}/screenshots, to be published there). Where it is empty,
# these entries are left out; `cmake --build . --target screenshots` still makes the pictures.
set(LV_HOMEPAGE_URL "" CACHE STRING "The project's web address (http or https); empty: the metainfo names none")
set(LV_RELEASE_DATE "2026-12-23") # of this version

set(LV_METAINFO_URLS "")
set(LV_METAINFO_SCREENSHOTS "")
set(lv_shots title board minigame kitchen)
set(lv_caption_title "The title screen")
set(lv_caption_board "The board of 100 tiles, with the heroine and the cat at the start")
set(lv_caption_minigame "Decorating a chocolate, one of the seven little games")
set(lv_caption_kitchen "Colouring a candy in the candy kitchen")
set(lv_shot_files)
foreach(shot ${lv_shots})
  list(APPEND lv_shot_files ${CMAKE_BINARY_DIR}/screenshots/${shot}.png)
endforeach()

if(LV_HOMEPAGE_URL)
  if(NOT LV_HOMEPAGE_URL MATCHES "^https?://[A-Za-z0-9._~:/?#@!$'()*+,;=%-]+$")
    message(FATAL_ERROR "LV_HOMEPAGE_URL must be an http or https address without spaces, quotes or &: "
                        "${LV_HOMEPAGE_URL}")
  endif()
  string(REGEX REPLACE "/+$" "" lv_home "${LV_HOMEPAGE_URL}")
  string(APPEND LV_METAINFO_URLS "  <url type=\"homepage\">${lv_home}</url>\n"
                                 "  <url type=\"bugtracker\">${lv_home}/issues</url>\n")
  string(APPEND LV_METAINFO_SCREENSHOTS "  <screenshots>\n")
  set(lv_type " type=\"default\"")
  foreach(shot ${lv_shots})
    string(APPEND LV_METAINFO_SCREENSHOTS
           "    <screenshot${lv_type}>\n"
           "      <caption>${lv_caption_${shot}}</caption>\n"
           "      <image>${lv_home}/screenshots/${shot}.png</image>\n"
           "    </screenshot>\n")
    set(lv_type "")
  endforeach()
  string(APPEND LV_METAINFO_SCREENSHOTS "  </screenshots>\n")
  set(lv_shots_all ALL)
endif()

# Written here untranslated; the translations of po/ are merged in from it (CMakeLists.txt).
configure_file(data/lollyvale.metainfo.xml ${CMAKE_BINARY_DIR}/untranslated/lollyvale.metainfo.xml @ONLY)

if(LV_PACK_DIR)
  set(lv_shot_pack ${LV_PACK_DIR})
else()
  set(lv_shot_pack ${CMAKE_BINARY_DIR}/assets)
endif()
add_custom_command(OUTPUT ${lv_shot_files}
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/screenshots.sh $<TARGET_FILE:lollyvale> ${lv_shot_pack}
          ${CMAKE_BINARY_DIR}/screenshots
  DEPENDS lollyvale ${CMAKE_SOURCE_DIR}/scripts/screenshots.sh
  COMMENT "Playing the game headless for its screenshots"
  VERBATIM)
add_custom_target(screenshots ${lv_shots_all} DEPENDS ${lv_shot_files})
