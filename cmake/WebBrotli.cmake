# Writes NAME.br, the Brotli form at its best (quality 11, too slow for the
# server to make on the fly), beside every file of the web site that the
# server compresses and that is larger than a packet, where it is missing or
# older than its file; removes the forms whose file is gone. roadside-server
# sends them to browsers that accept br.
# Usage: cmake -DSITE=<site folder> -DBROTLI=<brotli program> -P WebBrotli.cmake
file(GLOB files ${SITE}/*.html ${SITE}/*.js ${SITE}/*.css ${SITE}/*.json ${SITE}/*.webmanifest ${SITE}/*.svg
     ${SITE}/*.wasm ${SITE}/*.data)
foreach(f ${files})
  file(SIZE ${f} size)
  if(size LESS_EQUAL 256)
    continue()
  endif()
  if(NOT EXISTS ${f}.br OR ${f} IS_NEWER_THAN ${f}.br)
    execute_process(COMMAND ${BROTLI} --quality=11 --force --keep --no-copy-stat --output=${f}.br ${f} RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "brotli failed on ${f}")
    endif()
  endif()
endforeach()
file(GLOB forms ${SITE}/*.br)
foreach(br ${forms})
  string(REGEX REPLACE "\\.br$" "" f ${br})
  if(NOT EXISTS ${f})
    file(REMOVE ${br})
  endif()
endforeach()
