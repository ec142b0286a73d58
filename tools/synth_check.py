"""Checks by analysis, since nobody here can listen: levels, clipping, loop seams, pitch."""
import dataclasses
import math

from synth_core import gain_to_db, note_freq
from synth_mix import PCM_FULL_SCALE
from synth_seq import parse_score, render_track

END_WINDOW_S = 0.01  # stretch at each end of a loop whose level must not have been faded out
PITCH_TOLERANCE_CENTS = 20.0  # a wrong note is at least 100 cents off
PITCH_SKIP_S = 0.015  # start of a note skipped before measuring: attack and the last release
MIN_PERIODS = 4  # fewer whole periods than this are too few to measure


def level_dbfs(samples):
    """(peak, RMS) of 16-bit samples in dB relative to full scale."""
    peak = max((abs(s) for s in samples), default=0)
    mean_square = sum(s * s for s in samples) / max(1, len(samples))
    return gain_to_db(peak / PCM_FULL_SCALE), gain_to_db(math.sqrt(mean_square) / PCM_FULL_SCALE)


def longest_full_scale_run(samples):
    """Longest run of consecutive samples pinned at full scale: the mark of clipping."""
    longest = run = 0
    for s in samples:
        run = run + 1 if s >= PCM_FULL_SCALE or s <= -PCM_FULL_SCALE else 0
        longest = max(longest, run)
    return longest


def step_percentile(samples, fraction):
    steps = sorted(abs(samples[i + 1] - samples[i]) for i in range(len(samples) - 1))
    return steps[min(len(steps) - 1, int(fraction * len(steps)))]


def loop_seam(samples, rate):
    """How a loop joins: the step from its last sample to its first against the signal's own
    steps (99th percentile), and the RMS of its two ends against the whole (a faded end is ~0).
    """
    wrap = abs(samples[0] - samples[-1])
    typical = step_percentile(samples, 0.99)
    n = int(END_WINDOW_S * rate)

    def rms(part):
        return math.sqrt(sum(s * s for s in part) / len(part))
    whole = rms(samples)
    return {"wrap_step": wrap, "p99_step": typical,
            "head_level": rms(samples[:n]) / whole, "tail_level": rms(samples[-n:]) / whole}


def estimate_freq(signal, rate):
    """Frequency from rising zero crossings, interpolated between samples; None if too few."""
    crossings = []
    for i in range(1, len(signal)):
        a, b = signal[i - 1], signal[i]
        if a < 0.0 <= b:
            crossings.append(i - 1 + a / (a - b))
    if len(crossings) < MIN_PERIODS + 1:
        return None
    return (len(crossings) - 1) * rate / (crossings[-1] - crossings[0])


def cents_off(got, want):
    return 1200.0 * math.log2(got / want)


def check_pitches(piece, rate):
    """Renders each tonal track of a piece alone (echo off) and measures every single note in
    place, between its attack and its release. Returns (measured count, worst cents, faults)."""
    faults = []
    measured = 0
    worst = 0.0
    seconds_per_beat = 60.0 / piece.bpm
    for track in piece.tracks:
        dry = dataclasses.replace(track, echo=None)
        events, total = parse_score(track.score, piece.beats_per_bar)
        count = int(float(total) * seconds_per_beat * rate) + rate
        audio = render_track(dry, piece, rate, count)
        inst = track.instrument
        for ev in events:
            if len(ev.notes) != 1:
                continue
            want = note_freq(ev.notes[0])
            start = float(ev.start) * seconds_per_beat
            skip = max(PITCH_SKIP_S, inst.release + 0.005, inst.slide_time * 2.0)
            held = float(ev.length) * seconds_per_beat * inst.gate
            segment = audio[int((start + skip) * rate):int((start + held) * rate)]
            if len(segment) < MIN_PERIODS * 1.5 * rate / want:
                continue
            got = estimate_freq(segment, rate)
            measured += 1
            if got is None:
                faults.append("%s %s at beat %s: no pitch found" % (track.name, ev.notes[0],
                                                                    ev.start))
                continue
            off = cents_off(got, want)
            worst = max(worst, abs(off))
            if abs(off) > PITCH_TOLERANCE_CENTS:
                faults.append("%s %s at beat %s: %.1f Hz, wanted %.1f Hz" % (
                    track.name, ev.notes[0], ev.start, got, want))
    return measured, worst, faults
