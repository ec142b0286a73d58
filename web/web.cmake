# The browser build (emscripten), included from the top-level CMakeLists.txt when EMSCRIPTEN is
# set. The libraries come from the prefix that scripts/web-deps.sh builds; emscripten's own ports
# would download them, so they are never named on a link line.
#
# The game links into ${CMAKE_BINARY_DIR}/web-link (flagrunner.js, .wasm and .data, the packed
# assets); the target flagrunner_site lays out ${CMAKE_BINARY_DIR}/site from it (web/make_site.py):
# index.html with the page's scripts inside, the three game files with their content hash in the
# name, the sounds fetched after the title (one hashed file a group), the manifest, icons and
# service worker, and a brotli and a gzip copy of each file that shrinks. The packed assets are a
# staged copy of assets/ (${CMAKE_BINARY_DIR}/web-assets) with every Sounds/*.wav encoded as Ogg
# Vorbis, those fetched later staged apart (web-late); the engine loads name.ogg where name.wav
# is missing.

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

# Small before fast: the first visit waits for the WebAssembly, and at -Oz it is a tenth smaller
# than at -O3 while a round's work per frame stays well inside its budget (scripts/web-bench.sh
# measures both). Given after the build type's -O3, so it is the one that counts.
target_compile_options(flagrunner_lib PUBLIC -Oz)
target_link_options(flagrunner PRIVATE -Oz)

# libc++ 13 has coroutines only in <experimental/coroutine> (see engine/core/coro.h), which
# clang 14 marks deprecated.
target_compile_options(flagrunner_lib PUBLIC -Wno-deprecated-experimental-coroutine)

# nlohmann-json is header-only (Debian's nlohmann-json3-dev). /usr/include itself must stay off
# emscripten's include path, as its C library headers are the desktop's: a folder of our own
# holds a link to the one folder needed.
find_path(FLAGRUNNER_NLOHMANN_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH
  NO_CMAKE_FIND_ROOT_PATH)
if(NOT FLAGRUNNER_NLOHMANN_INCLUDE)
  message(FATAL_ERROR "nlohmann/json.hpp not found: install Debian's nlohmann-json3-dev "
                      "(scripts/web-deps.sh does)")
endif()
set(FLAGRUNNER_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${FLAGRUNNER_WEB_INCLUDE})
file(CREATE_LINK ${FLAGRUNNER_NLOHMANN_INCLUDE}/nlohmann ${FLAGRUNNER_WEB_INCLUDE}/nlohmann SYMBOLIC)
target_include_directories(flagrunner_lib SYSTEM PUBLIC ${FLAGRUNNER_WEB_INCLUDE})
# Exceptions are off here: a fault nlohmann would throw for stops the program instead, so the
# shared code parses with parse(text, nullptr, false) and checks each type before reading it.
target_compile_definitions(flagrunner_lib PUBLIC JSON_NOEXCEPTION)

set(FLAGRUNNER_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(FLAGRUNNER_LINK_DIR ${CMAKE_BINARY_DIR}/web-link)
set(FLAGRUNNER_WEB_DIR ${CMAKE_SOURCE_DIR}/web)

set_target_properties(flagrunner PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${FLAGRUNNER_LINK_DIR})
# What the page calls: the probe its test reads, and the pause it asks for when hidden. Named
# here, as the static library's objects are linked only when something asks for them.
set(FLAGRUNNER_WEB_EXPORTS _main _flagrunner_probe _flagrunner_probe_widget _flagrunner_probe_maze
  _flagrunner_pause _flagrunner_is_paused _flagrunner_probe_layout _flagrunner_set_safe_area
  _flagrunner_sound_arrived _flagrunner_probe_sound)
list(JOIN FLAGRUNNER_WEB_EXPORTS "," FLAGRUNNER_WEB_EXPORTS)
target_link_options(flagrunner PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web
  # The leaderboard's requests (leaderboard/fetch_transport.cpp); they keep nothing in IndexedDB.
  -sFETCH=1
  -sFETCH_SUPPORT_INDEXEDDB=0
  # Kept from the optimiser: SDL's audio calls them from JavaScript. A file, as CMake and Ninja
  # mangle the '$' in the names.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${FLAGRUNNER_WEB_DIR}/library_funcs.json
  -sEXPORTED_FUNCTIONS=${FLAGRUNNER_WEB_EXPORTS}
  -sEXPORTED_RUNTIME_METHODS=ccall,FS
  -lidbfs.js
  --pre-js=${FLAGRUNNER_WEB_DIR}/storage.js
  --pre-js=${FLAGRUNNER_WEB_DIR}/watch.js
  --preload-file=${CMAKE_BINARY_DIR}/web-assets@/assets)

# emcc's JavaScript optimiser needs Debian's acorn, found through NODE_PATH, at link time.
set_property(TARGET flagrunner PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")

# The staged assets: sounds encoded, everything else copied. Each file is redone when its source
# changes; the glob re-runs the configure step when files come or go.
# Quality -1 (about 40 kbit/s for these mono sounds) was picked by decoding back and comparing:
# no clipping, every length exact to the sample, every loop seam as smooth as the original's, and
# the tunes' notes and drums as clear; it keeps the whole site near a megabyte.
set(FLAGRUNNER_OGG_QUALITY -1)
# A fixed stream serial number keeps the packed data the same from build to build.
set(FLAGRUNNER_OGG_SERIAL 1)
find_program(FLAGRUNNER_OGGENC oggenc NO_CMAKE_FIND_ROOT_PATH)
if(NOT FLAGRUNNER_OGGENC)
  message(FATAL_ERROR "oggenc not found: install Debian's vorbis-tools (scripts/web-build.sh does)")
endif()
set(FLAGRUNNER_ASSET_SOURCE ${CMAKE_SOURCE_DIR}/assets)
set(FLAGRUNNER_ASSET_STAGE ${CMAKE_BINARY_DIR}/web-assets)
# Sounds the title does not need stay out of the packed assets: the page fetches them once the
# title is up, one group (one file) after another in this order, and the game plays each from
# when it comes (web/loader.js, src/web/late_sounds.cpp). Each group is a comma-separated list.
set(FLAGRUNNER_LATE_SOUND_GROUPS
  "titleMusic"
  "roundStart,normalFlagGet,specialFlagGet,smokeScreen,carCrash,stunHit,fuelBonus,\
roundClear,emptyFuel,extendSound,gameOver,highScore"
  "mainMusic"
  "challengingStageStart,challengingStageMainMusic")
set(FLAGRUNNER_LATE_STAGE ${CMAKE_BINARY_DIR}/web-late)
# The groups, one a line, beside their sounds: what web/make_site.py lays out from.
set(FLAGRUNNER_LATE_GROUPS_FILE ${FLAGRUNNER_LATE_STAGE}/groups.txt)
set(FLAGRUNNER_LATE_SOUNDS "")
foreach(group IN LISTS FLAGRUNNER_LATE_SOUND_GROUPS)
  string(REPLACE "," ";" names "${group}")
  list(APPEND FLAGRUNNER_LATE_SOUNDS ${names})
endforeach()
file(GLOB_RECURSE FLAGRUNNER_ASSET_FILES CONFIGURE_DEPENDS RELATIVE ${FLAGRUNNER_ASSET_SOURCE}
  ${FLAGRUNNER_ASSET_SOURCE}/*)
set(FLAGRUNNER_STAGED_ASSETS "")
# Of the desktop's icon set the browser needs only the one the app reads for its window.
set(FLAGRUNNER_WEB_WINDOW_ICON Icons/flagrunner-64.png)
foreach(asset IN LISTS FLAGRUNNER_ASSET_FILES)
  if(asset MATCHES "^Icons/" AND NOT asset STREQUAL FLAGRUNNER_WEB_WINDOW_ICON)
    continue()
  endif()
  set(source ${FLAGRUNNER_ASSET_SOURCE}/${asset})
  # Every sound is encoded at the mixer's own rate (44.1 kHz): SDL_mixer's Ogg path drops the
  # last block of a sound it has to resample, so oggenc resamples the 22.05 kHz ones instead.
  if(asset MATCHES "^(Sounds/(.*))\\.wav$")
    if(CMAKE_MATCH_2 IN_LIST FLAGRUNNER_LATE_SOUNDS)
      set(staged ${FLAGRUNNER_LATE_STAGE}/${CMAKE_MATCH_1}.ogg)
      list(APPEND FLAGRUNNER_STAGED_LATE ${staged})
    else()
      set(staged ${FLAGRUNNER_ASSET_STAGE}/${CMAKE_MATCH_1}.ogg)
    endif()
    get_filename_component(staged_dir ${staged} DIRECTORY)
    add_custom_command(OUTPUT ${staged}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${staged_dir}
      COMMAND ${FLAGRUNNER_OGGENC} -Q -q ${FLAGRUNNER_OGG_QUALITY} -s ${FLAGRUNNER_OGG_SERIAL}
              --resample 44100 -o ${staged} ${source}
      DEPENDS ${source}
      COMMENT "Encoding ${asset} as Ogg Vorbis"
      VERBATIM)
  else()
    set(staged ${FLAGRUNNER_ASSET_STAGE}/${asset})
    add_custom_command(OUTPUT ${staged}
      COMMAND ${CMAKE_COMMAND} -E copy ${source} ${staged}
      DEPENDS ${source}
      VERBATIM)
  endif()
  list(APPEND FLAGRUNNER_STAGED_ASSETS ${staged})
endforeach()
foreach(name IN LISTS FLAGRUNNER_LATE_SOUNDS)
  if(NOT EXISTS ${FLAGRUNNER_ASSET_SOURCE}/Sounds/${name}.wav)
    message(FATAL_ERROR "FLAGRUNNER_LATE_SOUND_GROUPS names ${name}, which assets/Sounds lacks")
  endif()
endforeach()
# A file removed from assets/ (or now fetched later) must not stay in the package.
file(GLOB_RECURSE FLAGRUNNER_STALE_ASSETS ${FLAGRUNNER_ASSET_STAGE}/* ${FLAGRUNNER_LATE_STAGE}/*)
foreach(stale IN LISTS FLAGRUNNER_STALE_ASSETS)
  if(NOT stale IN_LIST FLAGRUNNER_STAGED_ASSETS AND NOT stale STREQUAL FLAGRUNNER_LATE_GROUPS_FILE)
    file(REMOVE ${stale})
  endif()
endforeach()
list(REMOVE_ITEM FLAGRUNNER_STAGED_ASSETS ${FLAGRUNNER_STAGED_LATE})
list(JOIN FLAGRUNNER_LATE_SOUND_GROUPS "\n" groups_text)
file(CONFIGURE OUTPUT ${FLAGRUNNER_LATE_GROUPS_FILE} CONTENT "${groups_text}\n" @ONLY)
add_custom_target(flagrunner_web_assets DEPENDS ${FLAGRUNNER_STAGED_ASSETS} ${FLAGRUNNER_STAGED_LATE})
add_dependencies(flagrunner flagrunner_web_assets)

# Re-link when the page's scripts or the packed assets change.
set_property(TARGET flagrunner APPEND PROPERTY LINK_DEPENDS
  ${FLAGRUNNER_WEB_DIR}/storage.js ${FLAGRUNNER_WEB_DIR}/watch.js
  ${FLAGRUNNER_WEB_DIR}/library_funcs.json ${FLAGRUNNER_STAGED_ASSETS})

# The site: rebuilt whenever the game relinks or a page file changes. The home-screen icons are
# drawn by tools/gen_icons.py into web/icons.
set(FLAGRUNNER_PAGE_FILES index.html page.js away.js device.js loader.js sw.js
  manifest.webmanifest make_site.py icons/icon-192.png icons/icon-512.png
  icons/icon-maskable-512.png)
list(TRANSFORM FLAGRUNNER_PAGE_FILES PREPEND ${FLAGRUNNER_WEB_DIR}/)
find_program(FLAGRUNNER_PYTHON python3 NO_CMAKE_FIND_ROOT_PATH REQUIRED)
add_custom_command(OUTPUT ${FLAGRUNNER_SITE_DIR}/index.html
  COMMAND ${FLAGRUNNER_PYTHON} ${FLAGRUNNER_WEB_DIR}/make_site.py --linked ${FLAGRUNNER_LINK_DIR}
          --web ${FLAGRUNNER_WEB_DIR} --icons ${FLAGRUNNER_WEB_DIR}/icons --site ${FLAGRUNNER_SITE_DIR}
          --late ${FLAGRUNNER_LATE_STAGE}
  DEPENDS flagrunner ${FLAGRUNNER_PAGE_FILES} ${FLAGRUNNER_STAGED_LATE} ${FLAGRUNNER_LATE_GROUPS_FILE}
  COMMENT "Laying out the site in ${FLAGRUNNER_SITE_DIR}"
  VERBATIM)
add_custom_target(flagrunner_site ALL DEPENDS ${FLAGRUNNER_SITE_DIR}/index.html)
