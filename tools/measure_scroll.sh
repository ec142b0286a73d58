#!/usr/bin/env bash
# Measures how evenly the maze view scrolls while the car drives straight: round 1 as it starts,
# the car left alone driving up its first corridor. For each screen (1920 x 1080, and a phone
# upright, 1170 x 2532 at 480 dpi, and on its side) and each refresh rate (60 and 120 Hz) it takes every picture
# drawn over 70 logic frames (flagrunner_shots straight, step 0) and reads the scroll between
# consecutive pictures from the pixels (flagrunner_scroll). A step may be smaller where the
# car's rule stops it at a cell's centre; none may be more than 1.3 times the median.
#   tools/measure_scroll.sh [build-dir]        (default build/release; exits 1 on a failure)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
if [ "$build" = build/release ]; then
    cmake --preset release >/dev/null
    cmake --build --preset release --target flagrunner_shots flagrunner_scroll >/dev/null
fi
frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT
status=0
printf '%-22s %5s %7s %8s %8s  %s\n' screen Hz median largest ratio steps
for screen in "1920x1080 96 0.15,0.3,0.6,0.7" "1170x2532 480 0.15,0.35,0.85,0.55" \
    "2532x1170 480 0.25,0.3,0.6,0.7"; do
    read -r size dpi region <<<"$screen"
    for hz in 60 120; do
        dir="$frames/$size-$hz"
        mkdir -p "$dir"
        "$build/flagrunner_shots" --window "$size" --dpi "$dpi" --draw-rate "$hz" \
            straight "$dir/f.png" $((70 * hz / 60)) 0 >/dev/null 2>&1
        report=$("$build/flagrunner_scroll" --region "$region" --limit 1.3 "$dir"/f-*.png) ||
            status=1
        summary=$(grep '^steps' <<<"$report")
        read -r _ _ _ _ _ median _ largest _ ratio <<<"$summary"
        printf '%-22s %5s %7s %8s %8s  %s\n' "$size dpi $dpi" "$hz" "$median" "$largest" \
            "$ratio" "$(grep '^histogram' <<<"$report" | cut -d: -f2)"
    done
done
exit $status
