# Emscripten build settings, included by the top-level CMakeLists when the
# toolchain is Emscripten (the `web` preset).

# em++ at -O2 and above runs node tools that need Debian's acorn.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "env NODE_PATH=/usr/share/nodejs")

# Native exception handling in wasm: without it a throw aborts the page.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# nlohmann-json is header-only and lives in /usr/include, which must never be
# on the include path of an Emscripten build (its libc headers would shadow
# Emscripten's). A folder holding only a link to it stands in.
set(ROADSIDE_WEB_SYSINC ${CMAKE_BINARY_DIR}/web-sysinc)
file(MAKE_DIRECTORY ${ROADSIDE_WEB_SYSINC})
file(CREATE_LINK /usr/include/nlohmann ${ROADSIDE_WEB_SYSINC}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${ROADSIDE_WEB_SYSINC})
# Floating-point to_chars/from_chars, missing from this Emscripten's libc++.
add_compile_options("SHELL:-include ${CMAKE_CURRENT_SOURCE_DIR}/src/front/web/compat/FloatCharconv.h")

# stb is header-only too; its folder holds nothing else, so it may be used
# directly (find_path would look inside Emscripten's sysroot only).
if(NOT ROADSIDE_STB_DIR)
  set(ROADSIDE_STB_DIR /usr/include/stb CACHE PATH "Folder of the stb headers" FORCE)
endif()
