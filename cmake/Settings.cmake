# Settings of the build: outside identifiers (advert units, game-services ids,
# links) that belong to accounts, not to the code. Each is a cache value with
# a default, checked here and handed to the code as a macro of the same name
# in one generated header, <roadside/BuildSettings.h> (target
# roadside_build_settings). Every file in cmake/settings/ declares its own.
#
#   roadside_setting(NAME "default" "^regex$" "what it is")

function(roadside_setting name default pattern description)
  set(${name} "${default}" CACHE STRING "${description}")
  set(value "${${name}}")
  if(NOT value MATCHES "${pattern}")
    message(FATAL_ERROR "${name} = '${value}' is malformed: ${description} (expected ${pattern})")
  endif()
  set_property(GLOBAL APPEND PROPERTY ROADSIDE_SETTING_DEFINES "#define ${name} \"${value}\"")
  message(STATUS "  ${name} = ${value}")
endfunction()

message(STATUS "Roadside settings:")
file(GLOB ROADSIDE_SETTING_FILES ${CMAKE_CURRENT_LIST_DIR}/settings/*.cmake)
list(SORT ROADSIDE_SETTING_FILES)
foreach(f ${ROADSIDE_SETTING_FILES})
  include(${f})
endforeach()

get_property(ROADSIDE_SETTING_LINES GLOBAL PROPERTY ROADSIDE_SETTING_DEFINES)
list(JOIN ROADSIDE_SETTING_LINES "\n" ROADSIDE_SETTINGS_DEFINES)
set(ROADSIDE_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
# configure_file leaves the header alone when its text is unchanged.
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildSettings.h.in ${ROADSIDE_GENERATED_DIR}/roadside/BuildSettings.h @ONLY)
add_library(roadside_build_settings INTERFACE)
target_include_directories(roadside_build_settings INTERFACE ${ROADSIDE_GENERATED_DIR})
