"""Generates every sound and music of the game into assets/Sounds, then checks what it wrote.

    python3 gen_sounds.py [--out DIR] [--only NAME ...]

Musics loop seamlessly; jingles and effects are one-shots, except the fuel count's ticking,
which loops too. Levels: the mix is in the files (the game plays every sound at full volume):
each sound is brought to its loudness in LOUDNESS_LUFS (EBU R128 integrated loudness), so the
effects sit within a few LU of each other, a bigger reward is never quieter than a smaller one,
and the music lies about ten LU under the effects. After writing, each file is read back and
measured, a table is printed, and the run fails if a file clips, has a click at its loop point,
was faded at its ends, misses its loudness, or holds a note off its intended pitch.
"""
import argparse
import os
import sys

from synth_check import check_pitches, level_dbfs, longest_full_scale_run, loop_seam
from synth_core import EFFECT_RATE, MUSIC_RATE, db_to_gain
from synth_drums import kit
from synth_effects import EFFECTS
from synth_jingles import JINGLES
from synth_loudness import integrated, momentary_max
from synth_mix import (PCM_FULL_SCALE, fade_out_by, normalise, read_wav, rms, scaled,
                       soft_limit, trim_tail, write_wav)
from synth_seq import render_piece
from synth_tunes import LOOPS

EFFECT_PEAK_DBFS = -3.0
EFFECT_MAX_RMS_DBFS = -12.0  # dense tones (the alarm) would sound far louder than the rest
RING_OUT_FADE_S = 0.4
MUSIC_PEAK_DBFS = -6.0
MUSIC_LIMIT_KNEE = 0.5  # of the music's peak: drum hits above it are rounded off, raising RMS
MAX_PEAK_DBFS = -1.0
MIN_END_LEVEL = 0.1  # of a loop's RMS, in its first and last 10 ms
LOOPING_EFFECTS = {"fuelBonus"}
# The mix, in LUFS. Effects within -19..-15: rewards rise with their size (flag, special flag,
# extra life and high score, round clear), the crash is the loudest, the smoke screen (a core
# action) sits 9 LU over the music and the stun it lands a LU over it, the game-over lament as
# loud as the round's start, and the musics lie 10 LU under the effects' middle.
LOUDNESS_LUFS = {
    "normalFlagGet": -18.0, "specialFlagGet": -17.0, "extendSound": -16.0, "highScore": -16.0,
    "roundClear": -16.0, "roundStart": -17.0, "challengingStageStart": -17.0,
    "smokeScreen": -18.0, "carCrash": -15.0, "emptyFuel": -18.0, "fuelBonus": -19.0,
    "serviceSwitch": -19.0, "stunHit": -17.0, "gameOver": -17.0, "mainMusic": -27.0,
    "challengingStageMainMusic": -27.0, "titleMusic": -24.0,
}
LOUDNESS_TOLERANCE_LU = 0.3
LEVEL_PASSES = 4
LIMIT_KNEE = 0.6  # of full scale: where a sound raised to its loudness starts to be rounded off
DEFAULT_OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Sounds")


def build_catalogue():
    """name -> (kind, sample rate, loops, source): a Piece, or an effect function of the rate."""
    catalogue = {}
    for make in LOOPS:
        piece = make()
        catalogue[piece.name] = ("music", MUSIC_RATE, True, piece)
    for make in JINGLES:
        piece = make()
        catalogue[piece.name] = ("jingle", MUSIC_RATE, False, piece)
    for name, effect in EFFECTS.items():
        catalogue[name] = ("effect", EFFECT_RATE, name in LOOPING_EFFECTS, effect)
    return catalogue


def effect_level(signal):
    """Peaks at -3 dBFS, unless that would make the sound's RMS louder than the cap."""
    signal = normalise(signal, EFFECT_PEAK_DBFS)
    cap = db_to_gain(EFFECT_MAX_RMS_DBFS)
    level = rms(signal)
    return scaled(signal, cap / level) if level > cap else signal


def to_loudness(signal, rate, target):
    """Scales the signal to `target` LUFS, rounding off the peaks that would go past the
    headroom on the way (a few passes: limiting lowers the loudness a little each time)."""
    limit = db_to_gain(MAX_PEAK_DBFS - 0.5)
    for _ in range(LEVEL_PASSES):
        signal = scaled(signal, db_to_gain(target - integrated(signal, rate)))
        top = max(abs(s) for s in signal)
        if top <= limit:
            return signal
        signal = scaled(soft_limit(scaled(signal, 1 / top), LIMIT_KNEE), limit)
    return signal


def render(name, kind, rate, loops, source, drums):
    if kind == "effect":
        signal = source(rate)
        signal = effect_level(signal if loops else trim_tail(signal, rate))
    else:
        signal = render_piece(source, rate, drums)
        if kind == "music":
            limited = soft_limit(normalise(signal, 0.0), MUSIC_LIMIT_KNEE)
            signal = normalise(limited, MUSIC_PEAK_DBFS)
        else:
            signal = trim_tail(signal, rate)
            if source.ring_out:
                signal = fade_out_by(signal, rate, source.ring_out, RING_OUT_FADE_S)
            signal = effect_level(signal)
    return to_loudness(signal, rate, LOUDNESS_LUFS[name])


def measure(path, loops, sounds_throughout, target):
    """Reads a written file back and returns its row of figures and the faults found."""
    rate, channels, samples = read_wav(path)
    peak, rms = level_dbfs(samples)
    mono = [v / PCM_FULL_SCALE for v in samples[::channels]]
    row = {"rate": rate, "channels": channels, "seconds": len(samples) / channels / rate,
           "peak": peak, "rms": rms, "clip_run": longest_full_scale_run(samples),
           "lufs": integrated(mono, rate), "momentary": momentary_max(mono, rate)}
    faults = []
    if abs(row["lufs"] - target) > LOUDNESS_TOLERANCE_LU:
        faults.append("loudness %.1f LUFS, meant %.1f" % (row["lufs"], target))
    if row["clip_run"] > 1:
        faults.append("clips (%d samples at full scale)" % row["clip_run"])
    if peak > MAX_PEAK_DBFS:
        faults.append("peak %.1f dBFS leaves no headroom" % peak)
    if loops:
        seam = loop_seam(samples, rate)
        row.update(seam)
        if seam["wrap_step"] > seam["p99_step"]:
            faults.append("click at the loop point: step %d, typical %d" % (
                seam["wrap_step"], seam["p99_step"]))
        if sounds_throughout and min(seam["head_level"], seam["tail_level"]) < MIN_END_LEVEL:
            faults.append("faded at its ends")
    return row, faults


def print_table(rows):
    print("%-26s %-6s %6s %8s %7s %7s %6s %6s  %s" % (
        "sound", "kind", "Hz", "seconds", "peak", "RMS", "LUFS", "M max",
        "loop seam (step / p99, end levels)"))
    for name, kind, row in rows:
        seam = ""
        if "wrap_step" in row:
            seam = "%5d / %-5d  %.2f %.2f" % (row["wrap_step"], row["p99_step"],
                                              row["head_level"], row["tail_level"])
        print("%-26s %-6s %6d %8.3f %7.1f %7.1f %6.1f %6.1f  %s" % (
            name, kind, row["rate"], row["seconds"], row["peak"], row["rms"], row["lufs"],
            row["momentary"], seam))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default=DEFAULT_OUT)
    parser.add_argument("--only", nargs="*", help="generate just these sounds")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    catalogue = build_catalogue()
    names = args.only or list(catalogue)
    unknown = [n for n in names if n not in catalogue]
    if unknown:
        sys.exit("unknown sounds: %s" % ", ".join(unknown))
    kits = {}
    rows, faults = [], []
    for name in names:
        kind, rate, loops, source = catalogue[name]
        if kind != "effect" and rate not in kits:
            kits[rate] = kit(rate)
        drums = kits.get(rate)
        path = os.path.join(args.out, name + ".wav")
        write_wav(path, render(name, kind, rate, loops, source, drums), rate)
        row, found = measure(path, loops, kind == "music", LOUDNESS_LUFS[name])
        rows.append((name, kind, row))
        faults += ["%s: %s" % (name, f) for f in found]
        if kind != "effect":
            measured, worst, off = check_pitches(source, rate)
            print("%s: %d notes measured, worst %.1f cents off" % (name, measured, worst))
            faults += ["%s: %s" % (name, f) for f in off]
    print_table(rows)
    if faults:
        sys.exit("\n".join(["FAILED:"] + faults))


if __name__ == "__main__":
    main()
