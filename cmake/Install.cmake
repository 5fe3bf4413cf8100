# Installing the desktop game like any other:
#   <prefix>/bin/roadside, <prefix>/bin/roadside-server (when built)
#   <prefix>/share/roadside/{assets,atlas,icons}   the game's data
#   <prefix>/share/applications, icons/hicolor, metainfo, man/man6, man/man8
# in two install components, `game` and `server`, which `make package`
# turns into the packages roadside and roadside-server.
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

set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME game)
# The game's own folder, chosen at install time: /usr/games under /usr (the
# packages' prefix, where a distribution keeps its games), else the
# prefix's bin.
install(CODE "if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
  set(ROADSIDE_GAME_BINDIR games)
else()
  set(ROADSIDE_GAME_BINDIR [[${CMAKE_INSTALL_BINDIR}]])
endif()")
install(TARGETS roadside RUNTIME DESTINATION \${ROADSIDE_GAME_BINDIR})
set(ROADSIDE_SERVER_PACKAGED OFF)
if(TARGET roadside-server)
  set(ROADSIDE_SERVER_PACKAGED ON)
  install(TARGETS roadside-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)
endif()

# Data the game reads at run time (the sprite sources are built into the
# atlas; the folders' READMEs are for its developers, the font's licence
# goes into the package's copyright file).
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/scene ${PROJECT_SOURCE_DIR}/assets/music
                  ${PROJECT_SOURCE_DIR}/assets/texts ${PROJECT_SOURCE_DIR}/assets/fonts
        DESTINATION ${ROADSIDE_DATA_DEST}/assets PATTERN README.md EXCLUDE PATTERN OFL.txt EXCLUDE)
# The desktop game draws from the atlas in blocks (atlas.dxt5) and reads the
# PNG only when there are no blocks.
if(TARGET roadside_atlas_dxt5)
  install(FILES ${ROADSIDE_ATLAS_DIR}/atlas.json ${ROADSIDE_ATLAS_DIR}/atlas.dxt5 ${ROADSIDE_ATLAS_DIR}/glyphs.dxt5
          DESTINATION ${ROADSIDE_DATA_DEST}/atlas)
else()
  install(FILES ${ROADSIDE_ATLAS_DIR}/atlas.json ${ROADSIDE_ATLAS_DIR}/atlas.png DESTINATION ${ROADSIDE_DATA_DEST}/atlas)
endif()
install(FILES ${ROADSIDE_ICON_DIR}/icon-192.png ${ROADSIDE_ICON_DIR}/icon-512.png
        DESTINATION ${ROADSIDE_DATA_DEST}/icons)

# Desktop integration: the menu entry, its icon at the sizes desktops ask
# for, AppStream metadata and the man page.
set(dist ${PROJECT_SOURCE_DIR}/dist/linux)
set(gen ${PROJECT_BINARY_DIR}/dist)
configure_file(${dist}/${ROADSIDE_APP_ID}.metainfo.xml.in ${gen}/${ROADSIDE_APP_ID}.metainfo.xml @ONLY)
configure_file(${dist}/roadside.6.in ${gen}/roadside.6 @ONLY)
configure_file(${dist}/roadside-server.8.in ${gen}/roadside-server.8 @ONLY)
# The menu entry starts the game by its full path under the prefix it is
# installed to (a PREFIX=~/.local install need not have its bin on PATH):
# written at install time, when that prefix is known.
install(CODE "set(ROADSIDE_DESKTOP_IN [[${dist}/${ROADSIDE_APP_ID}.desktop.in]])
set(ROADSIDE_DESKTOP_OUT [[${CMAKE_INSTALL_DATADIR}/applications/${ROADSIDE_APP_ID}.desktop]])
include([[${PROJECT_SOURCE_DIR}/cmake/DesktopEntry.cmake]])")
install(FILES ${gen}/${ROADSIDE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The man pages go compressed, as distributions keep them (gzip -n: the
# same bytes from every build).
set(manuals ${gen}/roadside.6)
if(ROADSIDE_SERVER_PACKAGED)
  list(APPEND manuals ${gen}/roadside-server.8)
endif()
set(manuals_gz)
foreach(page ${manuals})
  add_custom_command(OUTPUT ${page}.gz COMMAND gzip -9nkf ${page} DEPENDS ${page})
  list(APPEND manuals_gz ${page}.gz)
endforeach()
add_custom_target(roadside_manuals ALL DEPENDS ${manuals_gz})
install(FILES ${gen}/roadside.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
if(ROADSIDE_SERVER_PACKAGED)
  install(FILES ${gen}/roadside-server.8.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man8 COMPONENT server)
  # The server as a system service (not enabled by installing it:
  # `systemctl enable --now roadside-server`), and the nginx site in front of
  # it as an example to copy into /etc/nginx.
  install(FILES ${PROJECT_SOURCE_DIR}/dist/server/roadside-server.service DESTINATION lib/systemd/system
          COMPONENT server)
  install(FILES ${PROJECT_SOURCE_DIR}/dist/server/roadside.nginx
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/roadside-server/examples COMPONENT server)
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

# Each package's papers in /usr/share/doc/<package>: its copyright
# (machine-readable; the game's names the font's licence) and changelog.
file(READ ${PROJECT_SOURCE_DIR}/assets/fonts/OFL.txt ofl)
string(REGEX REPLACE "[ \t\r]+\n" "\n" ofl "${ofl}")
string(STRIP "${ofl}" ofl)
string(REGEX REPLACE "\n\n" "\n.\n" ofl "${ofl}")
string(REGEX REPLACE "\n\n" "\n.\n" ofl "${ofl}")
string(REGEX REPLACE "\n" "\n " ROADSIDE_OFL_TEXT " ${ofl}")
set(papers)
foreach(package roadside roadside-server)
  if(package STREQUAL roadside-server AND NOT ROADSIDE_SERVER_PACKAGED)
    continue()
  endif()
  set(ROADSIDE_PACKAGE ${package})
  set(doc ${gen}/doc/${package})
  configure_file(${PROJECT_SOURCE_DIR}/dist/debian/${package}.copyright.in ${doc}/copyright @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/dist/debian/changelog.in ${doc}/changelog @ONLY)
  # gzip -n: no name or time in the header, the same bytes from every build.
  add_custom_command(OUTPUT ${doc}/changelog.gz COMMAND gzip -9nkf ${doc}/changelog DEPENDS ${doc}/changelog
                     COMMENT "Compressing the changelog of ${package}")
  list(APPEND papers ${doc}/changelog.gz)
  set(component game)
  if(package STREQUAL roadside-server)
    set(component server)
  endif()
  install(FILES ${doc}/copyright ${doc}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package}
          COMPONENT ${component})
endforeach()
add_custom_target(roadside_package_papers ALL DEPENDS ${papers})

# `cpack -G DEB` (make package): one package per component, each with the
# Depends worked out from the shared libraries of its own programs.
set(CPACK_PACKAGE_NAME roadside)
set(CPACK_PACKAGE_VENDOR "The Roadside developers")
set(CPACK_PACKAGE_CONTACT "${ROADSIDE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ROADSIDE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ROADSIDE_HOMEPAGE}")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME roadside)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_DEBIAN_GAME_DESCRIPTION "idle clicker game about a roadside fuel station
Run a fuel station by the road: tap the price board to raise the fuel
price; cars drive in, fill their tank and pay. Spend what they pay on
businesses beside the station, their upgrades, station levels and more
dispensers. Achievements and a leaderboard are kept locally or on a
roadside-server.")
if(ROADSIDE_SERVER_PACKAGED)
  list(APPEND CPACK_COMPONENTS_ALL server)
  set(CPACK_DEBIAN_SERVER_PACKAGE_NAME roadside-server)
  set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
  set(CPACK_DEBIAN_SERVER_DESCRIPTION "game-services server of the Roadside game
The HTTP server of the Roadside game's online services: players and their
sign-in, scores and the leaderboard, achievements and cloud saves, kept in
SQLite or PostgreSQL. It also serves the built web game from the same
origin.")
endif()
include(CPack)
