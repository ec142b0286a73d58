# Writes OUT, a source file that names this build: the version and the commit it was built from
# (with "-dirty" when the tree had changes). Replays carry the name; a score server accepts only
# replays of its own build, as another build may play the same inputs differently. Run at every
# build; the file changes (and one object rebuilds) only when the name does.
#   cmake -DSOURCE_DIR=... -DOUT=... -DVERSION=... [-DBUILD_ID=fixed] -P build_id.cmake
cmake_minimum_required(VERSION 3.25)

set(id "${BUILD_ID}")
if(id STREQUAL "")
  set(id "${VERSION}")
  find_program(GIT git)
  if(GIT)
    execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
                    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE rc ERROR_QUIET)
    if(rc EQUAL 0 AND NOT commit STREQUAL "")
      execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" status --porcelain --untracked-files=no
                      OUTPUT_VARIABLE changes ERROR_QUIET)
      set(id "${VERSION}+${commit}")
      if(NOT changes STREQUAL "")
        string(APPEND id "-dirty")
      endif()
    endif()
  endif()
endif()

set(text "// Generated at build time by cmake/build_id.cmake.\n#include \"replay/build_id.h\"\n\n")
string(APPEND text "const char* flagrunner::replay::buildIdentity() {\n    return \"${id}\";\n}\n")
file(CONFIGURE OUTPUT "${OUT}.new" CONTENT "${text}" @ONLY)
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
