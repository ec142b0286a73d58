#!/usr/bin/env bash
# Fuzzes the game's readers of outside input (mazes, preferences, the server's answers, replays,
# ads, fonts, sounds) with libFuzzer (clang, with
# AddressSanitizer and UndefinedBehaviorSanitizer), each for the given seconds (default 30).
#   scripts/fuzz.sh          short run, as CI does
#   scripts/fuzz.sh 3600     an hour per target
#   scripts/fuzz.sh 600 tmx  only the maze reader
# Inputs that find new paths are kept in build/fuzz/corpus/<target> and reused by later runs;
# the seeds (the game's own mazes, tests/fixtures/tmx, fuzz/corpus) are only read. A crash, hang
# or leak stops with a non-zero status and leaves the input in build/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
only="${2:-}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: scripts/fuzz.sh [seconds per target] [tmx|prefs|answers|replay|ads|font|ogg]" >&2
  exit 2
fi
scripts/install-deps.sh
cmake --preset fuzz
cmake --build --preset fuzz

build=build/fuzz
mkdir -p "$build/artifacts"
# A run per target: the working corpus first (written to), then the read-only seeds.
run() {
  local name="$1" dict="$2" maxLen="$3"
  shift 3
  local corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  echo "fuzz: $name for ${seconds}s"
  "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len="$maxLen" ${dict:+-dict="$dict"} -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$name-" "$corpus" "$@" ||
    {
      echo "fuzz: $name failed; reproduce with $build/fuzz/fuzz_$name $build/artifacts/$name-<file>" >&2
      return 1
    }
}
if [ -z "$only" ] || [ "$only" = tmx ]; then
  run tmx fuzz/tmx.dict 32768 assets/Levels tests/fixtures/tmx tests/fixtures/frontend/Levels
fi
if [ -z "$only" ] || [ "$only" = prefs ]; then
  run prefs fuzz/prefs.dict 4096 fuzz/corpus/prefs
fi
if [ -z "$only" ] || [ "$only" = answers ]; then
  run answers "" 65536 fuzz/corpus/answers
fi
if [ -z "$only" ] || [ "$only" = replay ]; then
  run replay "" 65536 fuzz/corpus/replay
fi
if [ -z "$only" ] || [ "$only" = ads ]; then
  run ads "" 4096 assets/Ads tests/fixtures/ads/broken/Ads
fi
if [ -z "$only" ] || [ "$only" = font ]; then
  run font "" 65536 assets/Fonts
fi
if [ -z "$only" ] || [ "$only" = ogg ]; then
  run ogg "" 65536 tests/fixtures/audio/Sounds
fi
echo "fuzz: no failures"
