# Installing the desktop game like any other:
#   <prefix>/bin/roadside, <prefix>/bin/roadside-server (when built)
#   <prefix>/share/roadside/{assets,atlas,icons}   the game's data
#   <prefix>/share/applications, icons/hicolor, metainfo, man/man6
# The program finds its data from its own place (src/backends/posix/DataPaths),
# so one package works from any prefix; the build tree gets the same layout
# as links, build/<preset>/share/roadside/.
include(GNUInstallDirs)
set(ROADSIDE_APP_ID io.github.roadside.Roadside)
set(ROADSIDE_DATA_DEST ${CMAKE_INSTALL_DATADIR}/roadside)

set(tree ${PROJECT_BINARY_DIR}/share/roadside)
file(MAKE_DIRECTORY ${tree})
foreach(pair "assets;${PROJECT_SOURCE_DIR}/assets" "atlas;${ROADSIDE_ATLAS_DIR}" "icons;${ROADSIDE_ICON_DIR}")
  list(GET pair 0 name)
  list(GET pair 1 target)
  file(CREATE_LINK ${target} ${tree}/${name} SYMBOLIC)
endforeach()

if(NOT TARGET roadside)
  return()
endif()

install(TARGETS roadside RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET roadside-server)
  install(TARGETS roadside-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# Data the game reads at run time (the sprite sources are built into the atlas).
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/scene ${PROJECT_SOURCE_DIR}/assets/music
                  ${PROJECT_SOURCE_DIR}/assets/texts ${PROJECT_SOURCE_DIR}/assets/fonts
        DESTINATION ${ROADSIDE_DATA_DEST}/assets)
install(FILES ${ROADSIDE_ATLAS_DIR}/atlas.json ${ROADSIDE_ATLAS_DIR}/atlas.png ${ROADSIDE_ATLAS_DIR}/atlas.dxt5
        DESTINATION ${ROADSIDE_DATA_DEST}/atlas)
install(FILES ${ROADSIDE_ICON_DIR}/icon-192.png ${ROADSIDE_ICON_DIR}/icon-512.png
        DESTINATION ${ROADSIDE_DATA_DEST}/icons)

# Desktop integration: the menu entry, its icon at the sizes desktops ask
# for, AppStream metadata and the man page.
set(dist ${PROJECT_SOURCE_DIR}/dist/linux)
set(gen ${PROJECT_BINARY_DIR}/dist)
configure_file(${dist}/${ROADSIDE_APP_ID}.metainfo.xml.in ${gen}/${ROADSIDE_APP_ID}.metainfo.xml @ONLY)
configure_file(${dist}/roadside.6.in ${gen}/roadside.6 @ONLY)
configure_file(${dist}/roadside-server.8.in ${gen}/roadside-server.8 @ONLY)
install(FILES ${dist}/${ROADSIDE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${gen}/${ROADSIDE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${gen}/roadside.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
if(TARGET roadside-server)
  install(FILES ${gen}/roadside-server.8 DESTINATION ${CMAKE_INSTALL_MANDIR}/man8)
endif()

set(icon_svg ${PROJECT_SOURCE_DIR}/assets/sprites/app_icon.svg)
set(icon_pngs)
foreach(px 16 24 32 48 64 128 256 512)
  set(png ${gen}/icons/${px}/${ROADSIDE_APP_ID}.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${gen}/icons/${px}
    COMMAND ${ROADSIDE_RSVG_CONVERT} -w ${px} -h ${px} -a ${icon_svg} -o ${png}
    DEPENDS ${icon_svg}
    COMMENT "Desktop icon ${px}x${px}")
  list(APPEND icon_pngs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${px}x${px}/apps)
endforeach()
add_custom_target(roadside_desktop_icons ALL DEPENDS ${icon_pngs})
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${ROADSIDE_APP_ID}.svg)

# `cpack -G DEB` (make package): Depends worked out from the shared libraries.
set(CPACK_PACKAGE_NAME roadside)
set(CPACK_PACKAGE_VENDOR "The Roadside developers")
set(CPACK_PACKAGE_CONTACT "The Roadside developers <roadside@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Roadside, an idle clicker game about a roadside fuel station")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
include(CPack)
