# Runs the game headless for 60 frames and checks the screenshot it leaves: exit status 0, a PNG
# file the size of the headless screen, and a picture with something in it (not one colour).
#   cmake -DEXE=path/to/flagrunner -DOUT=path/to/shot.png -P headless_screenshot.cmake
cmake_minimum_required(VERSION 3.25)

foreach(var EXE OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "headless_screenshot: -D${var}=... is required")
  endif()
endforeach()

set(kWidth 1920)
set(kHeight 1080)
set(kMinBytes 1000)
# A real frame has a background and things drawn over it; one colour covering nearly all of it
# means nothing was drawn.
set(kMaxDominantPerMille 995)

get_filename_component(outDir "${OUT}" DIRECTORY)
set(dataDir "${outDir}/cli_headless_screenshot_data")
file(REMOVE "${OUT}")
file(REMOVE_RECURSE "${dataDir}")

execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env "FLAGRUNNER_DATA_DIR=${dataDir}"
          "${EXE}" --headless --frames 60 --screenshot "${OUT}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "flagrunner exited with '${rc}'\nstdout: ${out}\nstderr: ${err}")
endif()
if(NOT EXISTS "${OUT}")
  message(FATAL_ERROR "no screenshot at ${OUT}\nstderr: ${err}")
endif()

file(SIZE "${OUT}" size)
if(size LESS kMinBytes)
  message(FATAL_ERROR "screenshot is only ${size} bytes")
endif()
file(READ "${OUT}" signature LIMIT 8 HEX)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "screenshot is not a PNG (starts ${signature})")
endif()
# IHDR comes first: its width and height are big-endian at bytes 16 to 23.
file(READ "${OUT}" header OFFSET 12 LIMIT 12 HEX)
string(SUBSTRING "${header}" 0 8 chunk)
string(SUBSTRING "${header}" 8 8 widthHex)
string(SUBSTRING "${header}" 16 8 heightHex)
math(EXPR width "0x${widthHex}")
math(EXPR height "0x${heightHex}")
if(NOT chunk STREQUAL "49484452" OR NOT width EQUAL kWidth OR NOT height EQUAL kHeight)
  message(FATAL_ERROR "screenshot header: chunk ${chunk}, ${width} x ${height}; "
                      "expected IHDR, ${kWidth} x ${kHeight}")
endif()

# The pixels: decoded with the project's own PNG reader (Python, standard library).
get_filename_component(tools "${CMAKE_CURRENT_LIST_DIR}/../../tools" ABSOLUTE)
find_program(PYTHON3 python3)
if(NOT PYTHON3)
  # Without Python only the compressed size speaks: one colour at this size packs below ~9 KB.
  if(size LESS 12000)
    message(FATAL_ERROR "screenshot (${size} bytes) looks like a single colour")
  endif()
  message(STATUS "python3 not found: pixel check replaced by the size check")
  return()
endif()
set(script [=[
import sys
from collections import Counter
sys.path.insert(0, sys.argv[1])
from pngio import read_png
image = read_png(sys.argv[2])
counts = Counter(bytes(image.pixels[i:i + 4]) for i in range(0, len(image.pixels), 4))
most = counts.most_common(1)[0][1]
print(len(counts), most * 1000 // (image.width * image.height))
]=])
execute_process(COMMAND "${PYTHON3}" -c "${script}" "${tools}" "${OUT}"
                RESULT_VARIABLE prc OUTPUT_VARIABLE stats ERROR_VARIABLE perr TIMEOUT 120)
if(NOT prc STREQUAL "0")
  message(FATAL_ERROR "cannot read the screenshot's pixels: ${perr}")
endif()
string(STRIP "${stats}" stats)
string(REPLACE " " ";" stats "${stats}")
list(GET stats 0 colours)
list(GET stats 1 dominant)
if(colours LESS 2)
  message(FATAL_ERROR "screenshot is a single colour")
endif()
if(dominant GREATER kMaxDominantPerMille)
  message(FATAL_ERROR "one colour covers ${dominant} per mille of the screenshot: "
                      "nothing was drawn")
endif()
message(STATUS "screenshot ${width} x ${height}, ${size} bytes, ${colours} colours, "
               "the commonest ${dominant} per mille")
