#!/usr/bin/env bash
# Long soak: the autopilot plays headless at full speed for HOURS of game time (default 2) and
# reports the rounds reached, the game time per round, the live objects at each round's start
# and the peak memory. Exit status 1 if the run failed or a round stalled.
#   scripts/soak.sh [hours] [build dir, default build/release]
set -euo pipefail
hours="${1:-2}"
# A build folder given is taken from where the script was called; the default is the repository's.
if [ -n "${2:-}" ]; then build="$(realpath -m "$2")"; else build="$(dirname "$0")/../build/release"; fi
exe="$build/flagrunner"
[[ -x "$exe" ]] || { echo "soak: no $exe (build it first: cmake --build --preset release)" >&2; exit 2; }
frames=$(python3 -c "import sys; print(max(1, int(float(sys.argv[1]) * 3600 * 60)))" "$hours")
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
echo "soak: $hours hours of game time ($frames frames) under autopilot" >&2
# The game's own log (every red car decision) would drown the report; it is kept for a failure.
status=0
FLAGRUNNER_DATA_DIR="$data" "$exe" --headless --autoplay --soak-report --frames "$frames" 2>"$data/log" || status=$?
if [[ $status -ne 0 ]]; then
  grep -v -e '^selectDirection:' -e '^laststep:' -e '^Rotate' "$data/log" | tail -n 20 >&2
fi
exit $status
