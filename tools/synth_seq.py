"""A tiny sequencer: melodies written as note names, instruments, drum lanes, whole pieces.

A score is a string of tokens `NOTE:BEATS`, separated by spaces, with `|` between bars:

    "A4:.5 D5:.5 F#5:1 r:1 D4+F#4+A4:1 | ..."

NOTE is a note name (C4 is middle C, sharps '#', flats 'b'), `r` for a rest, or several names
joined by '+' for a chord. BEATS is a number or a fraction ("1/3" for triplets). An optional
`@0.6` after the length sets the velocity. Every bar must add up to the piece's beats per bar,
so a miscounted bar is an error rather than a melody that slowly drifts off the beat.

Drum lanes are step patterns, one character a sixteenth: `X` accent, `x` hit, `o` ghost, `.`
nothing; bars split by `|`, repeated cyclically when shorter than the piece.
"""
from dataclasses import dataclass, field
from fractions import Fraction

from synth_core import cents_ratio, note_freq
from synth_env import adsr, apply, glide, steady, vibrato
from synth_filter import lowpass
from synth_mix import echo, fold_loop, mix_into, silence
from synth_osc import pulse, saw, sine, triangle

LOOP_TAIL_S = 4.0  # rendered past a loop's end: room for the last releases and echoes
DRUM_VELOCITY = {"X": 1.0, "x": 0.8, "o": 0.45}


@dataclass
class Instrument:
    wave: str = "pulse"  # pulse, saw, triangle or sine
    duty: float = 0.5
    attack: float = 0.004
    decay: float = 0.12
    sustain: float = 0.7
    release: float = 0.05
    gate: float = 0.9  # share of the written length that the note is held before release
    vibrato_cents: float = 0.0
    vibrato_hz: float = 5.5
    vibrato_delay: float = 0.18
    slide_cents: float = 0.0  # each note starts this far off pitch and slides in
    slide_time: float = 0.03
    detune_cents: float = 0.0  # a second oscillator this far sharp thickens the tone
    cutoff: float = 0.0  # one-pole low-pass in Hz; 0 leaves the tone as it is
    levels: int = 0  # triangle quantisation steps (0 = smooth)


@dataclass
class Event:
    start: Fraction  # beats from the start of the piece
    length: Fraction
    notes: list
    velocity: float = 1.0


@dataclass
class Track:
    name: str
    instrument: Instrument
    score: str
    gain: float = 1.0
    echo: tuple = None  # (delay in beats, feedback, wet)


@dataclass
class DrumLane:
    drum: str  # a key of synth_drums.kit()
    pattern: str
    gain: float = 1.0
    steps_per_beat: int = 4


@dataclass
class Piece:
    name: str
    bpm: float
    beats_per_bar: int
    tracks: list
    lanes: list = field(default_factory=list)
    loop: bool = False
    ring_out: float = None  # a one-shot's echoes are faded to silence by this many seconds


def parse_score(text, beats_per_bar):
    """Events of a score and its length in beats; raises ValueError on a miscounted bar."""
    events = []
    beat = Fraction(0)
    for bar_number, bar in enumerate(text.split("|"), start=1):
        tokens = bar.split()
        if not tokens:
            continue
        bar_beats = Fraction(0)
        for token in tokens:
            try:
                pitch, rest = token.split(":")
                length_text, _, velocity_text = rest.partition("@")
                length = Fraction(length_text)
                velocity = float(velocity_text) if velocity_text else 1.0
            except ValueError:
                raise ValueError("bad token %r in bar %d" % (token, bar_number)) from None
            if length <= 0:
                raise ValueError("empty note %r in bar %d" % (token, bar_number))
            notes = [] if pitch == "r" else pitch.split("+")
            for name in notes:
                note_freq(name)  # reject misspelt names here, with the bar to look at
            events.append(Event(beat + bar_beats, length, notes, velocity))
            bar_beats += length
        if bar_beats != beats_per_bar:
            raise ValueError("bar %d holds %s beats, not %d" % (bar_number, bar_beats,
                                                                 beats_per_bar))
        beat += bar_beats
    return events, beat


def render_note(inst, freq, seconds, rate, velocity=1.0):
    """One note: its held part plus its release, so the result runs past `seconds`."""
    gate = max(1, int(round(seconds * inst.gate * rate)))
    env = adsr(gate, rate, inst.attack, inst.decay, inst.sustain, inst.release)
    count = len(env)
    if inst.slide_cents:
        freqs = glide(freq * cents_ratio(inst.slide_cents), freq, count, rate, inst.slide_time)
    else:
        freqs = steady(freq, count)
    freqs = vibrato(freqs, rate, inst.vibrato_cents, inst.vibrato_hz, inst.vibrato_delay)
    tone = _oscillate(inst, freqs, rate)
    if inst.detune_cents:
        ratio = cents_ratio(inst.detune_cents)
        other = _oscillate(inst, [f * ratio for f in freqs], rate)
        tone = [(a + b) * 0.5 for a, b in zip(tone, other)]
    if inst.cutoff:
        tone = lowpass(tone, rate, inst.cutoff)
    return [s * velocity for s in apply(tone, env)]


def _oscillate(inst, freqs, rate):
    if inst.wave == "pulse":
        return pulse(freqs, rate, inst.duty)
    if inst.wave == "saw":
        return saw(freqs, rate)
    if inst.wave == "triangle":
        return triangle(freqs, rate, inst.levels)
    if inst.wave == "sine":
        return sine(freqs, rate)
    raise ValueError("unknown wave %r" % inst.wave)


def piece_beats(piece):
    """Length of a piece in beats; all its tracks must agree on it."""
    lengths = {}
    for track in piece.tracks:
        try:
            lengths[track.name] = parse_score(track.score, piece.beats_per_bar)[1]
        except ValueError as fault:
            raise ValueError("%s, track %s: %s" % (piece.name, track.name, fault)) from None
    if len(set(lengths.values())) != 1:
        raise ValueError("%s: tracks differ in length: %s" % (piece.name, lengths))
    return next(iter(lengths.values()))


def render_track(track, piece, rate, count):
    """A track alone, echo included, in a buffer of `count` samples."""
    seconds_per_beat = 60.0 / piece.bpm
    events, _ = parse_score(track.score, piece.beats_per_bar)
    out = silence(count)
    cache = {}
    for ev in events:
        start = int(round(float(ev.start) * seconds_per_beat * rate))
        for name in ev.notes:
            key = (name, ev.length, ev.velocity)
            if key not in cache:
                cache[key] = render_note(track.instrument, note_freq(name),
                                         float(ev.length) * seconds_per_beat, rate, ev.velocity)
            mix_into(out, cache[key], start)
    if track.echo:
        delay_beats, feedback, wet = track.echo
        out = echo(out, rate, delay_beats * seconds_per_beat, feedback, wet)
    return out


def render_lane(lane, piece, kit, rate, total_beats, count):
    """A drum lane's hits, its bar patterns repeated over the piece."""
    bars = [b.strip() for b in lane.pattern.split("|") if b.strip()]
    steps_per_bar = piece.beats_per_bar * lane.steps_per_beat
    for bar in bars:
        if len(bar) != steps_per_bar:
            raise ValueError("%s: %s pattern bar %r is not %d steps" % (piece.name, lane.drum,
                                                                       bar, steps_per_bar))
    seconds_per_step = 60.0 / piece.bpm / lane.steps_per_beat
    sound = kit[lane.drum]
    out = silence(count)
    total_bars = int(total_beats / piece.beats_per_bar)
    for bar_index in range(total_bars):
        pattern = bars[bar_index % len(bars)]
        for step, mark in enumerate(pattern):
            if mark == ".":
                continue
            if mark not in DRUM_VELOCITY:
                raise ValueError("%s: unknown drum mark %r" % (piece.name, mark))
            at = (bar_index * steps_per_bar + step) * seconds_per_step
            mix_into(out, sound, int(round(at * rate)), DRUM_VELOCITY[mark])
    return out


def render_piece(piece, rate, kit):
    """The whole piece, mixed. A loop comes back exactly one period long with its overflow
    folded onto the start; a one-shot keeps its full ring-out (trim it afterwards)."""
    total_beats = piece_beats(piece)
    length = int(round(float(total_beats) * 60.0 / piece.bpm * rate))
    count = length + int(LOOP_TAIL_S * rate)
    out = silence(count)
    for track in piece.tracks:
        mix_into(out, render_track(track, piece, rate, count), 0, track.gain)
    for lane in piece.lanes:
        mix_into(out, render_lane(lane, piece, kit, rate, total_beats, count), 0, lane.gain)
    return fold_loop(out, length) if piece.loop else out
