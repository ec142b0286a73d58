#!/usr/bin/env bash
# Takes the README's pictures headless, through the real app, into docs/: the title screen, play
# mid-chase, the challenging stage's banner, the settings menu and the game-over panel; the
# moments of a game into docs/moments/; and a short clip of the chase, docs/chase.gif (made
# with ffmpeg, apt ffmpeg). Every shot plays on one fixed clock reading and the autopilot, so
# the same build takes the same pictures on every run. Builds flagrunner_shots first.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target flagrunner_shots
shots=build/release/flagrunner_shots
mkdir -p docs/moments
pids=()
for shot in title chase challenge menu gameover; do
    "$shots" "$shot" "docs/$shot.png" >/dev/null & pids+=($!)
done
for shot in roundcard crash ready special lucky tally roundclear hiscore stunned; do
    "$shots" "$shot" "docs/moments/$shot.png" >/dev/null & pids+=($!)
done
frames=$(mktemp -d)
"$shots" chase "$frames/chase.png" 60 3 >/dev/null & pids+=($!)
for pid in "${pids[@]}"; do wait "$pid"; done
ls docs/*.png docs/moments/*.png

if command -v ffmpeg >/dev/null; then
    # 60 pictures three frames apart: three seconds of play at their own pace.
    ffmpeg -v error -y -framerate 20 -i "$frames/chase-%02d.png" \
        -vf "scale=640:-1:flags=neighbor,split[a][b];[a]palettegen=max_colors=96[p];[b][p]paletteuse=dither=none" \
        -loop 0 docs/chase.gif
    echo docs/chase.gif
else
    echo "take_screenshots: no ffmpeg, so no clip (apt-get install ffmpeg)" >&2
fi
rm -rf "$frames"
