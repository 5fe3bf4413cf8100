# Run at install time (Install.cmake): writes the menu entry with the full
# path of the installed game, since the prefix's bin need not be on PATH
# (PREFIX=~/.local). Takes ROADSIDE_DESKTOP_IN, ROADSIDE_DESKTOP_OUT (under
# the prefix) and ROADSIDE_GAME_BINDIR (where the game went).
set(exec "${CMAKE_INSTALL_PREFIX}/${ROADSIDE_GAME_BINDIR}/roadside")
if(IS_ABSOLUTE "${ROADSIDE_GAME_BINDIR}")
  set(exec "${ROADSIDE_GAME_BINDIR}/roadside")
endif()
if(exec MATCHES "[^A-Za-z0-9/._+-]")
  # Quoted as the desktop entry format reads Exec: inside the quotes \ " `
  # and $ take a backslash, the value's own backslashes are doubled, and %
  # is written %%.
  string(REPLACE "\\" "\\\\\\\\" exec "${exec}")
  string(REPLACE "\"" "\\\\\"" exec "${exec}")
  string(REPLACE "`" "\\\\`" exec "${exec}")
  string(REPLACE "$" "\\\\$" exec "${exec}")
  string(REPLACE "%" "%%" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
set(ROADSIDE_EXEC "${exec}")
set(entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${ROADSIDE_DESKTOP_OUT}")
message(STATUS "Installing: ${entry}")
configure_file("${ROADSIDE_DESKTOP_IN}" "${entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
