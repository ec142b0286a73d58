# Asks the game for a scene that does not exist: it must exit with a failure status (not a
# crash) and say which scene on one line of standard error.
#   cmake -DEXE=path/to/flagrunner -P missing_scene.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED EXE)
  message(FATAL_ERROR "missing_scene: -DEXE=... is required")
endif()
set(kScene NoSuchScene)
set(dataDir "${CMAKE_CURRENT_BINARY_DIR}/cli_missing_scene_data")
file(REMOVE_RECURSE "${dataDir}")

execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env "FLAGRUNNER_DATA_DIR=${dataDir}"
          "${EXE}" --headless --frames 1 --scene ${kScene}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc MATCHES "^[0-9]+$")
  message(FATAL_ERROR "flagrunner did not exit normally: ${rc}\nstderr: ${err}")
endif()
if(rc EQUAL 0)
  message(FATAL_ERROR "flagrunner exited 0 for an unknown scene\nstderr: ${err}")
endif()
string(FIND "${err}" "${kScene}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "standard error does not name the scene:\n${err}")
endif()
string(STRIP "${err}" trimmed)
string(FIND "${trimmed}" "\n" newline)
if(NOT newline EQUAL -1)
  message(FATAL_ERROR "expected a one-line error, got:\n${err}")
endif()
message(STATUS "exit ${rc}: ${trimmed}")
