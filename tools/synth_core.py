"""Basics shared by the synthesizer: sample rates, note names, decibels.

Signals everywhere in the synthesizer are plain lists of floats, full scale being [-1, 1], at one
sample rate that the caller passes along.
"""
import math

MUSIC_RATE = 44100  # musics and jingles
EFFECT_RATE = 22050  # short effects: nothing in them needs the top octave
A4_HZ = 440.0
A4_MIDI = 69

_LETTER_SEMITONES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
_SHARP_NAMES = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]


def note_midi(name):
    """MIDI number of a note name such as 'A4', 'C#5', 'Bb3' (octave 4 holds middle C, 60)."""
    if not name or name[0].upper() not in _LETTER_SEMITONES:
        raise ValueError("not a note name: %r" % name)
    semis = _LETTER_SEMITONES[name[0].upper()]
    rest = name[1:]
    while rest and rest[0] in "#b":
        semis += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    try:
        octave = int(rest)
    except ValueError:
        raise ValueError("not a note name: %r" % name) from None
    return 12 * (octave + 1) + semis


def midi_name(midi):
    """Note name of a MIDI number, spelled with sharps."""
    return "%s%d" % (_SHARP_NAMES[midi % 12], midi // 12 - 1)


def midi_freq(midi):
    """Equal-tempered frequency in Hz, A4 = 440 Hz."""
    return A4_HZ * 2.0 ** ((midi - A4_MIDI) / 12.0)


def note_freq(name):
    return midi_freq(note_midi(name))


def db_to_gain(db):
    return 10.0 ** (db / 20.0)


def gain_to_db(gain):
    return 20.0 * math.log10(gain) if gain > 0 else float("-inf")


def cents_ratio(cents):
    return 2.0 ** (cents / 1200.0)
