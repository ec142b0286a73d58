#!/usr/bin/env bash
# Takes the README's pictures headless, through the real app, with the game as it looks now:
#   docs/title.png chase.png stun.png flag.png crash.png   on a 1920 x 1080 desktop
#   docs/phone-portrait.png docs/phone/portrait-*.png      on a phone held upright, 1170 x 2532
#   docs/phone-landscape.png docs/phone/landscape-*.png    and held sideways, 2532 x 1170
#   docs/challenge.png menu.png gameover.png record.png, docs/moments/*.png   (desktop)
#   docs/clip-portrait.webm   12 s of play on the upright phone at the game's 60 frames a second,
#                             with a stun, flags and a crash (VP9, made with ffmpeg)
# Every shot plays on one fixed clock reading and the autopilot, so the same build takes the same
# pictures on every run. Play shots are mid-action: the chase is the first moment of its game
# with several red cars, smoke, a stunned car, a pop-up and a real score all in view (found by a
# first pass, --scan, over a few rounds), the crash has its explosion in the middle. The browser's
# own pictures (docs/web-*.png) come from scripts/test-web.sh --docs.
#   tools/take_screenshots.sh [--jobs N]     (default 4 shots at once)
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=4
[ "${1:-}" = "--jobs" ] && jobs="$2"
command -v ffmpeg >/dev/null || scripts/apt-install.sh ffmpeg
cmake --preset release >/dev/null
cmake --build --preset release --target flagrunner_shots
shots=build/release/flagrunner_shots
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

declare -A screen=(
    [desktop]="--window 1920x1080"
    [portrait]="--window 1170x2532 --dpi 480"
    [landscape]="--window 2532x1170 --dpi 480"
)
chase_rounds="9 5 2"  # the rounds searched for the chase's moment, most red cars first
clip_seconds=12
clip_tail=150  # frames of the clip after its crash: the explosion, the stunned car still spinning

# Runs a command in the background, at most $jobs at a time.
run() {
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
    "$@" &
}
shot() {  # shot SCREEN NAME OUT [options before the shot] [-- count step]
    local where="$1" name="$2" out="$3" log="$work/${3//\//_}.log"
    shift 3
    local before=() after=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do before+=("$1"); shift; done
    [ $# -gt 0 ] && { shift; after=("$@"); }
    # shellcheck disable=SC2086  # the screen's options are words
    if ! "$shots" ${screen[$where]} "${before[@]}" "$name" "$out" "${after[@]}" >"$log" 2>&1; then
        tail -3 "$log" >&2
        echo "take_screenshots: $name ($where) failed" >&2
        touch "$work/failed"
    fi
}
finish() {  # waits for every shot; stops if one failed
    wait
    [ ! -e "$work/failed" ] || exit 1
}

# First pass: where in each screen's games the chase has the most action in view.
for where in desktop portrait landscape; do
    for round in $chase_rounds; do
        # shellcheck disable=SC2086
        run sh -c "'$shots' ${screen[$where]} --round $round --scan chase - 2>/dev/null |
                   tail -1 > '$work/scan-$where-$round'"
    done
done
# shellcheck disable=SC2086
run sh -c "'$shots' ${screen[portrait]} --events clip - 2>/dev/null > '$work/clip-events'"
finish
best_chase() {  # prints "ROUND FRAME": the most action, then the earliest frame
    local where="$1"
    for round in $chase_rounds; do
        read -r _ frame action < "$work/scan-$where-$round" || continue
        echo "$action $frame $round"
    done | sort -k1,1nr -k2,2n | head -1 | awk '{ print $3, $2 }'
}

mkdir -p docs/moments docs/phone
for where in desktop portrait landscape; do
    read -r round frame < <(best_chase "$where")
    echo "chase ($where): round $round, frame $frame"
    case "$where" in
        desktop) dir=docs; prefix="" ;;
        *) dir=docs/phone; prefix="$where-" ;;
    esac
    chase_out="$dir/${prefix}chase.png"
    [ "$where" = desktop ] || chase_out="docs/phone-$where.png"
    run shot "$where" chase "$chase_out" --round "$round" --at "$frame"
    run shot "$where" title "$dir/${prefix}title.png"
    for name in stun flag crash; do run shot "$where" "$name" "$dir/$prefix$name.png"; done
done
for name in challenge menu gameover record; do run shot desktop "$name" "docs/$name.png"; done
for name in roundcard ready special lucky tally roundclear hiscore extracar stunned; do
    run shot desktop "$name" "docs/moments/$name.png"
done

# The clip: the 12 seconds of the portrait game that end a little after its crash, which comes
# soon after a stun and a flag. Captured at the phone's own size, shown at half of it (each pixel
# of the art is two screen pixels wide there, so halving keeps every one of them whole).
crash=$(awk '$3 == "crash" { print $2; exit }' "$work/clip-events")
[ -n "$crash" ] || { echo "take_screenshots: the clip's game never crashed" >&2; exit 1; }
frames=$((clip_seconds * 60))
from=$((crash + clip_tail - frames))
awk -v a="$from" -v b="$((from + frames))" '$2 >= a && $2 < b { n[$3]++ }
    END { printf "clip: frames %d to %d, %d stun(s), %d flag(s), %d crash(es)\n",
          a, b, n["stun"], n["flag"], n["crash"] }' "$work/clip-events"
mkdir -p "$work/clip"
run shot portrait clip "$work/clip/frame.png" --at "$from" -- "$frames" 0
finish

ffmpeg -v error -y -framerate 60 -i "$work/clip/frame-%03d.png" \
    -vf "scale=iw/2:ih/2:flags=neighbor,pad=ceil(iw/2)*2:ceil(ih/2)*2" \
    -c:v libvpx-vp9 -b:v 0 -crf 44 -pix_fmt yuv420p -row-mt 1 -deadline good -cpu-used 2 \
    -an docs/clip-portrait.webm
stat -c '%s %n' docs/*.png docs/phone/*.png docs/moments/*.png docs/clip-portrait.webm
