#!/usr/bin/env bash
# How much of a core the game takes in a visible window: playing, and paused with the menu
# open. Runs the real game under Xvfb (a virtual X display; SDL draws with Mesa's software GL
# there), opens the menu with a real key press (xdotool), and reads the process's CPU time from
# /proc before and after each interval.
#   bench/paused_cpu.sh [seconds per interval, default 10] [build dir, default build/release]
# Prints one line per state, e.g. "playing  98.5 % of a core".
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-10}"
build="${2:-build/release}"
exe="$(realpath "$build/flagrunner")"
[[ -x "$exe" ]] || { echo "paused_cpu: no $exe (build it first: cmake --build --preset release)" >&2; exit 2; }

need=()
command -v Xvfb >/dev/null || need+=(xvfb)
command -v xdotool >/dev/null || need+=(xdotool)
scripts/apt-install.sh "${need[@]+"${need[@]}"}"

work="$(mktemp -d)"
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY="$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# No sound device is needed to measure drawing; the dummy driver keeps the figures steady.
SDL_AUDIODRIVER=dummy FLAGRUNNER_DATA_DIR="$work" "$exe" --scene Game --window 1280x720 \
  2>"$work/log" &
game=$!

ticks() { awk '{ print $14 + $15 }' "/proc/$game/stat"; }
hz="$(getconf CLK_TCK)"
measure() {
  local before after
  before="$(ticks)"
  sleep "$seconds"
  after="$(ticks)"
  awk -v d="$((after - before))" -v hz="$hz" -v s="$seconds" -v name="$1" \
    'BEGIN { printf "%-8s %5.1f %% of a core\n", name, 100 * d / hz / s }'
}

window=""
for _ in $(seq 100); do
  window="$(xdotool search --name "Flag Runner" 2>/dev/null | head -n1 || true)"
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "paused_cpu: the game's window never showed" >&2; cat "$work/log" >&2; exit 1; }
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 3  # past start-up

measure playing
xdotool key --window "$window" Escape
sleep 1
measure paused
