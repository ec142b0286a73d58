# The install as a package takes it: every file the metainfo names is there (or, for its
# screenshots, in the repository at the release's path), and every relative link of the
# installed README works, and the game finds its HTTP module where it looks for it.
#   cmake -DBUILD=build/release -DSOURCE=. -DOUT=scratch -DBINDIR=bin -DMODULES=../lib/flagrunner
#         -P install_check.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${OUT}/usr"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install_check: cmake --install failed")
endif()
if(NOT EXISTS "${OUT}/usr/${BINDIR}/${MODULES}/flagrunner-http.so")
  message(FATAL_ERROR "install_check: no HTTP module at ${BINDIR}/${MODULES}, where the game looks")
endif()
file(GLOB metainfo "${OUT}/usr/share/metainfo/*.metainfo.xml")
execute_process(COMMAND python3 "${SOURCE}/tests/packaging/metainfo_files.py" ${metainfo}
                        "${OUT}/usr" "${SOURCE}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install_check: the metainfo names missing files")
endif()
set(doc "${OUT}/usr/share/doc/flagrunner")
file(READ "${doc}/README.md" readme)
# Markdown's ](target) and HTML's src="target" or href="target", where the target is a path.
# (A bracket in a CMake list item keeps it from splitting: "](" is marked first.)
string(REPLACE "](" "@LINK@" readme "${readme}")
string(REGEX MATCHALL "(@LINK@|(src|href)=\")[^)\"#:]+" links "${readme}")
foreach(link IN LISTS links)
  string(REGEX REPLACE "^(@LINK@|(src|href)=\")" "" target "${link}")
  if(NOT EXISTS "${doc}/${target}")
    message(FATAL_ERROR "install_check: the installed README links ${target}, not installed")
  endif()
endforeach()
file(REMOVE_RECURSE "${OUT}")
