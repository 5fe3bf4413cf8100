# Writes the service worker of the web site: the template's @FILES@ becomes
# the list of every file of the site (but the Brotli forms, NAME.br, which
# the server sends in place of NAME), @VERSION@ a hash of their contents, so
# a new build gets a new cache and the old one is dropped.
# Usage: cmake -DSITE=<site folder> -DTEMPLATE=<sw.js template> -P WebSite.cmake
file(GLOB files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
list(FILTER files EXCLUDE REGEX "\\.br$")
list(SORT files)
set(hashes "")
set(quoted "    \"./\"")
foreach(f ${files})
  if(IS_DIRECTORY ${SITE}/${f})
    continue()
  endif()
  file(SHA256 ${SITE}/${f} h)
  string(APPEND hashes "${f}:${h}\n")
  string(APPEND quoted ",\n    \"./${f}\"")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 VERSION)
set(FILES "${quoted}")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
