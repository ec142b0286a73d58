"""Chord symbols and the accompaniment lines written from them (bass, stabs, arpeggios).

The lines come back as scores for synth_seq, one bar a chord, so they are bar-checked like
anything written by hand.
"""
from fractions import Fraction

from synth_core import midi_name, note_midi

_QUALITIES = {"": [0, 4, 7], "m": [0, 3, 7], "7": [0, 4, 7, 10], "m7": [0, 3, 7, 10],
              "sus4": [0, 5, 7], "dim": [0, 3, 6]}


def chord_root_and_intervals(symbol):
    """'F#m' -> (6, [0, 3, 7]): root pitch class and intervals above it."""
    root_len = 2 if len(symbol) > 1 and symbol[1] in "#b" else 1
    root = note_midi(symbol[:root_len] + "4") % 12
    quality = symbol[root_len:]
    if quality not in _QUALITIES:
        raise ValueError("unknown chord %r" % symbol)
    return root, _QUALITIES[quality]


def _root_in(symbol, low):
    """MIDI number of the chord's root in the octave from `low` up."""
    root, _ = chord_root_and_intervals(symbol)
    return low + (root - low) % 12


def _beats(value):
    return str(Fraction(value).limit_denominator(96))


def bass_line(chords, pattern, low, fills=None):
    """Bass from (semitones above the root or None for a rest, beats[, velocity]) steps;
    fills maps a bar index to a pattern of its own (turnarounds, endings)."""
    bars = []
    for index, symbol in enumerate(chords):
        root = _root_in(symbol, low)
        steps = (fills or {}).get(index, pattern)
        tokens = []
        for step in steps:
            offset, beats = step[0], step[1]
            pitch = "r" if offset is None else midi_name(root + offset)
            token = "%s:%s" % (pitch, _beats(beats))
            if len(step) > 2:
                token += "@%s" % step[2]
            tokens.append(token)
        bars.append(" ".join(tokens))
    return " | ".join(bars)


def close_voicing(symbol, low):
    """Chord tones packed into the octave from `low` up, lowest first."""
    root, intervals = chord_root_and_intervals(symbol)
    return sorted(low + (root + i - low) % 12 for i in intervals)


def stab_line(chords, rhythm, low):
    """Chords struck on a rhythm of (beats, True for a chord or False for a rest) steps."""
    bars = []
    for symbol in chords:
        chord = "+".join(midi_name(m) for m in close_voicing(symbol, low))
        bars.append(" ".join("%s:%s" % (chord if hit else "r", _beats(beats))
                             for beats, hit in rhythm))
    return " | ".join(bars)


def arpeggio_line(chords, order, step_beats, low, velocities=None):
    """Broken chords: `order` indexes the chord tones from the root up, over several octaves
    (for a triad 0, 1, 2 are root, third, fifth and 3 is the root an octave up)."""
    bars = []
    for index, symbol in enumerate(chords):
        root = _root_in(symbol, low)
        _, intervals = chord_root_and_intervals(symbol)
        triad = intervals[:3]
        tones = [root + 12 * octave + i for octave in range(3) for i in triad]
        velocity = velocities[index] if velocities else None
        tokens = []
        for k in order:
            token = "%s:%s" % (midi_name(tones[k]), _beats(step_beats))
            if velocity is not None:
                token += "@%s" % velocity
            tokens.append(token)
        bars.append(" ".join(tokens))
    return " | ".join(bars)
