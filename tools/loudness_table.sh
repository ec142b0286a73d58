#!/usr/bin/env bash
# Measures every sound of the game with ffmpeg's EBU R128 filter (ebur128) and writes the
# loudness table docs/loudness.md: integrated loudness, loudest momentary (400 ms) loudness and
# true peak of each file as the game plays it (every source at full volume), and the checks of
# the mix. A clip shorter than the 400 ms window is measured with 0.4 s of silence after it, as
# a player hears it. Needs ffmpeg (scripts/install-deps.sh does not install it: apt ffmpeg).
set -euo pipefail
cd "$(dirname "$0")/.."
command -v ffmpeg >/dev/null || { echo "loudness_table: needs ffmpeg (apt-get install ffmpeg)" >&2; exit 1; }
out=docs/loudness.md
musics="mainMusic challengingStageMainMusic titleMusic"
effects="normalFlagGet specialFlagGet extendSound highScore roundClear roundStart
challengingStageStart smokeScreen stunHit carCrash gameOver emptyFuel fuelBonus serviceSwitch"

measure() {  # prints "I Mmax TP" for a file
    ffmpeg -hide_banner -nostats -i "$1" -af "apad=pad_dur=0.4,ebur128=peak=true" -f null - 2>&1 |
        awk '/M:/ { for (i = 1; i < NF; i++) if ($i == "M:" && $(i + 1) + 0 > m) m = $(i + 1) + 0 }
             BEGIN { m = -999 }
             /^ *I:/ { I = $2 } /^ *Peak:/ { P = $2 }
             END { printf "%s %.1f %s\n", I, m, P }'
}

declare -A I M P
for name in $musics $effects; do
    read -r I[$name] M[$name] P[$name] < <(measure "assets/Sounds/$name.wav")
done

{
    echo "# Loudness of the game's sounds"
    echo
    echo "Measured by \`tools/loudness_table.sh\` with ffmpeg's \`ebur128\` filter (EBU R128) on"
    echo "\`assets/Sounds/\`; the game plays every source at full volume, so these are the levels"
    echo "heard in play. I: integrated loudness; M max: loudest momentary (400 ms) loudness; TP: true"
    echo "peak. The targets live in \`tools/gen_sounds.py\` (LOUDNESS_LUFS)."
    echo
    echo "| sound | kind | I (LUFS) | M max (LUFS) | TP (dBTP) |"
    echo "|---|---|---:|---:|---:|"
    for name in $effects; do echo "| $name | effect | ${I[$name]} | ${M[$name]} | ${P[$name]} |"; done
    for name in $musics; do echo "| $name | music | ${I[$name]} | ${M[$name]} | ${P[$name]} |"; done
    echo
    args=()
    for name in "${!I[@]}"; do args+=("$name=${I[$name]}"); done
    python3 - "${args[@]}" <<'PY'
import sys
I = {a.split("=")[0]: float(a.split("=")[1]) for a in sys.argv[1:]}
effects = ["normalFlagGet", "specialFlagGet", "extendSound", "highScore", "roundClear",
           "roundStart", "challengingStageStart", "smokeScreen", "stunHit", "carCrash", "gameOver",
           "emptyFuel", "fuelBonus", "serviceSwitch"]
levels = [I[e] for e in effects]
band = max(levels) - min(levels)
middle = (max(levels) + min(levels)) / 2
music = max(I["mainMusic"], I["challengingStageMainMusic"])
rows = [
    ("effects within a 6 LU band", "%.1f LU (%.1f to %.1f)" % (band, min(levels), max(levels)),
     band <= 6),
    ("special flag not quieter than a normal flag", "%.1f vs %.1f" % (
        I["specialFlagGet"], I["normalFlagGet"]), I["specialFlagGet"] >= I["normalFlagGet"]),
    ("extra life not quieter than the special flag", "%.1f vs %.1f" % (
        I["extendSound"], I["specialFlagGet"]), I["extendSound"] >= I["specialFlagGet"]),
    ("round clear not quieter than a flag", "%.1f vs %.1f" % (
        I["roundClear"], I["specialFlagGet"]), I["roundClear"] >= I["specialFlagGet"]),
    ("a stun not quieter than the smoke that lands it", "%.1f vs %.1f" % (
        I["stunHit"], I["smokeScreen"]), I["stunHit"] >= I["smokeScreen"]),
    ("smoke screen at least 8 LU over the music", "%.1f LU" % (I["smokeScreen"] - music),
     I["smokeScreen"] - music >= 8),
    ("music 8-12 LU under the effects' middle", "%.1f LU" % (middle - music),
     8 <= middle - music <= 12),
]
print("| check | figure | holds |")
print("|---|---|---|")
for what, figure, ok in rows:
    print("| %s | %s | %s |" % (what, figure, "yes" if ok else "**no**"))
PY
} > "$out"
echo "$out"
