# The executable's command line: help and version exit 0, bad options print the usage and exit
# 2, and a missing assets folder is a one-line error naming it.
#   cmake -DEXE=path/to/flagrunner -P command_line.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED EXE)
  message(FATAL_ERROR "command_line: -DEXE=... is required")
endif()
set(dataDir "${CMAKE_CURRENT_BINARY_DIR}/cli_command_line_data")
file(REMOVE_RECURSE "${dataDir}")

# run(<expected exit> <text that must appear in stdout+stderr> args...)
function(run expected mustSay)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env "FLAGRUNNER_DATA_DIR=${dataDir}" "${EXE}" ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc STREQUAL "${expected}")
    message(FATAL_ERROR "flagrunner ${ARGN}: exit '${rc}', expected ${expected}\n${out}${err}")
  endif()
  string(FIND "${out}${err}" "${mustSay}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "flagrunner ${ARGN}: output lacks '${mustSay}':\n${out}${err}")
  endif()
  set(lastErr "${err}" PARENT_SCOPE)
endfunction()

run(0 "usage: flagrunner" --help)
run(0 "flagrunner 0." --version)
run(2 "unknown option '--bogus'" --bogus)
run(2 "usage: flagrunner" --bogus)
run(2 "option --frames needs a whole number of at least 1, not '0'" --frames 0)
run(2 "not 'ten'" --frames=ten)
run(2 "option --scene needs a value" --headless --scene)
run(2 "option --logic-rate needs a rate" --logic-rate 0)
run(2 "option --headless takes no value" --headless=yes)
run(1 "assets folder '/no/such/assets' not found" --headless --frames 1 --assets /no/such/assets)
string(STRIP "${lastErr}" trimmed)
string(FIND "${trimmed}" "\n" newline)
if(NOT newline EQUAL -1)
  message(FATAL_ERROR "expected a one-line error, got:\n${lastErr}")
endif()
run(0 "" --headless --frames 2 --scene Demo --logic-rate 30)
