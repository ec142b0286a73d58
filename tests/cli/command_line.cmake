# The executable's command line: help and version exit 0, a bad option is one line and a pointer
# to --help with exit 2, a start-up error is one line with no summary after it, and --log debug
# shows the red cars' decisions.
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
  set(lastOut "${out}" PARENT_SCOPE)
endfunction()

# Fails unless `text` is one line.
function(expect_one_line what text)
  string(STRIP "${text}" trimmed)
  string(FIND "${trimmed}" "\n" newline)
  if(NOT newline EQUAL -1)
    message(FATAL_ERROR "${what}: expected one line, got:\n${text}")
  endif()
endfunction()

run(0 "usage: flagrunner" --help)
run(0 "  -h, --help" -h)
run(0 "  -V, --version" --help)
run(0 "flagrunner 0." --version)
run(0 "flagrunner 0." -V)
run(0 "Report bugs at https://" --help)
# A bug report's facts: the version, SDL, the drivers, the renderer and the folders the game
# would use, from the real start-up (headless here: offscreen, dummy, software).
run(0 "flagrunner 0." --version --verbose --headless)
foreach(fact "SDL: 2." "video driver: offscreen" "audio driver: dummy" "renderer: software"
        "data folder: ${dataDir}" "assets folder: /")
  string(FIND "${lastOut}" "\n${fact}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "--version --verbose lacks '${fact}':\n${lastOut}")
  endif()
endforeach()
run(0 "renderer: software" --headless -v --frames 1)
run(2 "unknown option '--bogus'" --bogus)
string(REGEX REPLACE "\n$" "" twoLines "${lastErr}")
if(NOT twoLines MATCHES "^[^\n]*\nTry 'flagrunner --help' for more information\.$")
  message(FATAL_ERROR "a bad option: expected the problem and a pointer to --help, got:\n${lastErr}")
endif()
run(2 "option --log needs debug, info or error, not 'loud'" --log loud)
run(2 "option --window needs a size from 320x180" --window 100x100)
run(2 "not '1280'" --window 1280)
run(1 "the scenes are: Demo, Game, GameOver, Initials, Menu, Start" --headless --frames 1 --scene Bogus)
expect_one_line("unknown scene" "${lastErr}")
if(lastOut MATCHES "summary")
  message(FATAL_ERROR "a start-up error is followed by a summary line:\n${lastOut}")
endif()
run(2 "option --frames needs a whole number of at least 1, not '0'" --frames 0)
run(2 "not 'ten'" --frames=ten)
run(2 "option --scene needs a value" --headless --scene)
run(2 "option --logic-rate needs a rate" --logic-rate 0)
run(2 "option --headless takes no value" --headless=yes)
run(2 "option --autoplay takes no value" --autoplay=1)
run(2 "option --record needs a file" --headless --record)
run(2 "cannot go with --autoplay" --replay some.replay --autoplay)
run(2 "leave out --frames" --replay some.replay --frames 10)
# A server's address is checked once, here: nothing later is handed an address it cannot take.
run(2 "flagrunner: bad --server address 'ftp://x': it does not start with http:// or https://"
    --server ftp://x)
run(2 "bad --server address 'http://127.0.0.1:99999999999': the port must be a number from 1 to"
    --server http://127.0.0.1:99999999999 --online-scores on)
run(2 "the port must be a number from 1 to 65535" --server http://127.0.0.1:0)
run(2 "only a host and a port may follow the scheme" --server http://me@127.0.0.1:8080)
run(2 "the host is not a host name or an address" --server "http://:8080")
string(REPEAT "a" 20000 longHost)
run(2 "it is 20007 characters long, more than 2048" --server "http://${longHost}")
run(2 "option --online-scores wants on or off, not 'yes'" --online-scores yes)
run(2 "option --autoplay-submits goes with --autoplay" --headless --autoplay-submits)
run(1 "assets folder '/no/such/assets' not found" --headless --frames 1 --assets /no/such/assets)
expect_one_line("missing assets" "${lastErr}")
run(0 "" --headless --frames 2 --scene Demo --logic-rate 30)
# A screen of 120 Hz draws two pictures a logic frame; the logic, and so the count, is its own.
run(0 "frames=30" --headless --frames 30 --scene Game --draw-rate 120)
run(2 "option --draw-rate is for --headless runs" --draw-rate 120)

# The red cars decide at debug level: hidden by default, shown by --log debug and by -v. Round 1's
# cars are released 2.5 s after the start; the round is laid out from the clock, so give them 30 s
# to come to a turn whatever the layout.
run(0 "" --headless --no-draw --frames 1800 --scene Game)
if(lastErr MATCHES "selectDirection:")
  message(FATAL_ERROR "debug lines shown at the default level:\n${lastErr}")
endif()
foreach(verbose "--log=debug" "-v")
  run(0 "selectDirection:" --headless --no-draw --frames 1800 --scene Game ${verbose})
  foreach(line "laststep:" "Rotate ")
    string(FIND "${lastErr}" "${line}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${verbose}: no '${line}' line in:\n${lastErr}")
    endif()
  endforeach()
endforeach()
# Gamepad mappings a player puts in the data folder are read at start-up.
file(MAKE_DIRECTORY "${dataDir}")
file(WRITE "${dataDir}/gamecontrollerdb.txt"
  "# one pad\n03000000aaaa0000bbbb000000010000,Test Pad,a:b0,b:b1,start:b7,platform:Linux,\n")
run(0 "gamecontrollerdb.txt: gamepad mappings added: 1" --headless --frames 2 --scene Demo)
file(REMOVE "${dataDir}/gamecontrollerdb.txt")
run(0 "" --headless --frames 2 --scene Demo --log error)
if(NOT lastErr STREQUAL "")
  message(FATAL_ERROR "--log error printed lines of lower levels:\n${lastErr}")
endif()

# A headless window takes any shape: a phone held upright, at its density.
run(2 "option --dpi needs a density from 10 to 2000, not '5'" --dpi 5)
set(shot "${CMAKE_CURRENT_BINARY_DIR}/cli_command_line_portrait.png")
file(REMOVE "${shot}")
run(0 "" --headless --frames 2 --window 390x844 --dpi 480 --scene Game --screenshot "${shot}")
file(READ "${shot}" header OFFSET 16 LIMIT 8 HEX)
if(NOT header STREQUAL "000001860000034c")
  message(FATAL_ERROR "--window 390x844 gave a screenshot whose size reads ${header} (hex)")
endif()
