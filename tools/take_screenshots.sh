#!/usr/bin/env bash
# Takes the README's screenshots headless, through the real app, into docs/:
# the title screen, round 1 in play, the challenging-stage banner, the settings menu and the
# game-over panel. Builds the release preset's flagrunner_shots first.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target flagrunner_shots
for shot in title round1 challenge menu gameover; do
    build/release/flagrunner_shots "$shot" "docs/$shot.png"
    echo "docs/$shot.png"
done
