# The browser build (emscripten), included from the top-level CMakeLists.txt when EMSCRIPTEN is
# set. The libraries come from the prefix that scripts/web-deps.sh builds; emscripten's own ports
# would download them, so they are never named on a link line.
#
# Output: ${CMAKE_BINARY_DIR}/site holds index.html, flagrunner.js, flagrunner.wasm and
# flagrunner.data (the packed assets), ready to be served as static files.

# No test or benchmark binaries for the browser: they are desktop programs.
set(FLAGRUNNER_TESTS OFF)
set(FLAGRUNNER_BENCH OFF)

# The prefix holds only static libraries; give them the names the desktop build links.
foreach(lib SDL2 SDL2_image SDL2_mixer)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()

# libc++ 13 has coroutines only in <experimental/coroutine> (see engine/core/coro.h), which
# clang 14 marks deprecated.
target_compile_options(flagrunner_lib PUBLIC -Wno-deprecated-experimental-coroutine)

set(FLAGRUNNER_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(FLAGRUNNER_WEB_DIR ${CMAKE_SOURCE_DIR}/web)

set_target_properties(flagrunner PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${FLAGRUNNER_SITE_DIR})
target_link_options(flagrunner PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web
  # Kept from the optimiser: SDL's audio calls them from JavaScript. A file, as CMake and Ninja
  # mangle the '$' in the names.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${FLAGRUNNER_WEB_DIR}/library_funcs.json
  -sEXPORTED_FUNCTIONS=_main,_flagrunner_probe,_flagrunner_probe_widget,_flagrunner_probe_maze
  -sEXPORTED_RUNTIME_METHODS=ccall
  -lidbfs.js
  --pre-js=${FLAGRUNNER_WEB_DIR}/storage.js
  --preload-file=${CMAKE_SOURCE_DIR}/assets@/assets)

# emcc's JavaScript optimiser needs Debian's acorn, found through NODE_PATH, at link time.
set_property(TARGET flagrunner PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")

# Re-link when the page's scripts or the packed assets change.
file(GLOB_RECURSE FLAGRUNNER_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET flagrunner APPEND PROPERTY LINK_DEPENDS
  ${FLAGRUNNER_WEB_DIR}/storage.js ${FLAGRUNNER_WEB_DIR}/library_funcs.json ${FLAGRUNNER_ASSET_FILES})

configure_file(${FLAGRUNNER_WEB_DIR}/index.html ${FLAGRUNNER_SITE_DIR}/index.html COPYONLY)
