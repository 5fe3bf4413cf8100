# Settings of the build: outside identifiers (advert units, game-services ids,
# links) that belong to accounts, not to the code. Each is a cache value with
# a default, checked here and handed to the code as a compile definition of
# the same name. Every file in cmake/settings/ declares its own.
#
#   roadside_setting(NAME "default" "^regex$" "what it is")

function(roadside_setting name default pattern description)
  set(${name} "${default}" CACHE STRING "${description}")
  set(value "${${name}}")
  if(NOT value MATCHES "${pattern}")
    message(FATAL_ERROR "${name} = '${value}' is malformed: ${description} (expected ${pattern})")
  endif()
  add_compile_definitions(${name}="${value}")
  message(STATUS "  ${name} = ${value}")
endfunction()

message(STATUS "Roadside settings:")
file(GLOB ROADSIDE_SETTING_FILES ${CMAKE_CURRENT_LIST_DIR}/settings/*.cmake)
list(SORT ROADSIDE_SETTING_FILES)
foreach(f ${ROADSIDE_SETTING_FILES})
  include(${f})
endforeach()
