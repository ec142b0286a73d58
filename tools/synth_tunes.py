"""The three looping musics: the normal round, the challenging stage and the title screen.

Every melody here was written for this game. Each piece is sixteen bars that run straight back
into bar one, so the last bar is written as a lead-in to the first.
"""
from synth_chords import arpeggio_line, bass_line, stab_line
from synth_seq import DrumLane, Instrument, Piece, Track

# ---- the normal round: D major, a bright chase at 150 beats a minute ----

MAIN_BPM = 150
MAIN_CHORDS = ["D", "Bm", "G", "A", "D", "Bm", "Em", "A",
               "G", "A", "F#m", "Bm", "G", "A", "D", "A7"]
MAIN_LEAD = """
A4:.5 D5:.5 F#5:1 E5:.5 D5:.5 F#5:.5 A5:.5 | B5:1.5 A5:.5 F#5:1 D5:1 |
G5:.5 F#5:.5 E5:.5 D5:.5 B4:1 D5:1 | E5:1.5 C#5:.5 A4:1.5 r:.5 |
A4:.5 D5:.5 F#5:1 E5:.5 D5:.5 A5:.5 D6:.5 | C#6:1 B5:.5 A5:.5 F#5:1 B5:1 |
G5:.5 F#5:.5 E5:.5 G5:.5 B5:1 A5:.5 G5:.5 | F#5:.5 E5:.5 C#5:.5 E5:.5 A5:2 |
B5:.5 A5:.5 G5:.5 B5:.5 D6:1 B5:1 | C#6:.5 B5:.5 A5:.5 C#6:.5 E6:1 C#6:1 |
F#6:1 E6:.5 C#6:.5 A5:1 C#6:1 | D6:1.5 C#6:.5 B5:1 F#5:1 |
G5:.5 A5:.5 B5:.5 D6:.5 E6:1 D6:1 | C#6:.5 B5:.5 A5:.5 G5:.5 E5:1 C#5:1 |
D5:.5 F#5:.5 A5:.5 D6:.5 F#6:1 E6:.5 D6:.5 | C#6:.5 A5:.5 E5:.5 G5:.5 A5:1 C#5:.5 E5:.5
"""
OCTAVE_BOUNCE = [(0, .5), (12, .5)] * 4
WALK_UP_TO_FOURTH = [(0, .5), (12, .5), (0, .5), (12, .5), (0, .5), (2, .5), (4, .5), (5, .5)]
WALK_DOWN_A_TONE = [(0, .5), (12, .5), (0, .5), (12, .5), (7, .5), (12, .5), (7, .5), (-2, .5)]
OFFBEAT_STABS = [(.5, False), (.5, True)] * 4

MAIN_SNARE_BAR = "....X.......X..."


def main_music():
    lead = Instrument(wave="pulse", duty=0.25, decay=0.15, sustain=0.55, release=0.06,
                      gate=0.92, vibrato_cents=14.0, vibrato_delay=0.2)
    bass = Instrument(wave="pulse", duty=0.5, decay=0.1, sustain=0.6, release=0.03, gate=0.8,
                      cutoff=1100.0)
    stab = Instrument(wave="pulse", duty=0.125, decay=0.07, sustain=0.25, release=0.04,
                      gate=0.6, cutoff=4000.0)
    fills = {3: WALK_UP_TO_FOURTH, 7: WALK_DOWN_A_TONE, 15: WALK_UP_TO_FOURTH}
    snare = (MAIN_SNARE_BAR + "|") * 7 + "....X.......X.XX|" + \
        (MAIN_SNARE_BAR + "|") * 7 + "....X...X.X.XXXX"
    crash = "X...............|" + "................|" * 7
    return Piece("mainMusic", MAIN_BPM, 4, loop=True, tracks=[
        Track("lead", lead, MAIN_LEAD, gain=0.30, echo=(0.75, 0.3, 0.22)),
        Track("bass", bass, bass_line(MAIN_CHORDS, OCTAVE_BOUNCE, low=38, fills=fills),
              gain=0.30),
        Track("stabs", stab, stab_line(MAIN_CHORDS, OFFBEAT_STABS, low=62), gain=0.16),
    ], lanes=[
        DrumLane("kick", "X.......x.x.....", gain=0.45),
        DrumLane("snare", snare, gain=0.55),
        DrumLane("hat", "x.o.x.o.x.o.x.o.", gain=0.40),
        DrumLane("crash", crash, gain=0.22),
    ])


# ---- the challenging stage: E minor, tense and quick at 160 ----

CHALLENGE_BPM = 160
CHALLENGE_CHORDS = ["Em", "B", "C", "D", "Em", "Em", "C", "B",
                    "Am", "Am", "Em", "Em", "C", "D", "B", "B7"]
CHALLENGE_LEAD = """
E5:1.5 G5:.5 B5:1 A5:.5 G5:.5 | F#5:.5 G5:.5 F#5:.5 E5:.5 D#5:1 B4:1 |
C5:.5 E5:.5 G5:1 C6:1 B5:.5 A5:.5 | A5:1 B5:.5 A5:.5 F#5:1 D5:1 |
E5:1.5 G5:.5 B5:1 E6:.5 D6:.5 | C6:.5 B5:.5 A5:.5 G5:.5 E5:1 G5:1 |
E5:.5 G5:.5 C6:.5 D6:.5 E6:1 C6:1 | B5:1.5 A5:.5 F#5:1 D#5:1 |
A5:1 C6:.5 E6:.5 D6:.5 C6:.5 E5:1 | A5:.5 B5:.5 C6:.5 D6:.5 E6:2 |
G5:1 B5:.5 E6:.5 D6:.5 B5:.5 G5:1 | F#5:.5 G5:.5 A5:.5 B5:.5 E5:2 |
C6:1.5 B5:.5 G5:1 E5:1 | D6:1.5 C6:.5 A5:1 F#5:1 |
D#6:1 B5:.5 F#5:.5 D#5:1 F#5:1 | B5:.5 A5:.5 G5:.5 F#5:.5 D#5:.5 F#5:.5 B4:.5 D#5:.5
"""
GALLOP = [(0, .5), (0, .25), (12, .25)] * 4
RISING_ROLL = [0, 1, 2, 3] * 4


def challenge_music():
    lead = Instrument(wave="pulse", duty=0.5, decay=0.1, sustain=0.5, release=0.05, gate=0.85,
                      vibrato_cents=18.0, vibrato_hz=6.5, vibrato_delay=0.15, cutoff=5000.0)
    bass = Instrument(wave="pulse", duty=0.25, decay=0.06, sustain=0.5, release=0.02, gate=0.75,
                      cutoff=900.0)
    arp = Instrument(wave="pulse", duty=0.125, decay=0.05, sustain=0.3, release=0.02, gate=0.7,
                     cutoff=5000.0)
    snare = ("....X.......X...|" * 7) + "....X.......XXXX|" + \
        ("....X.......X...|" * 7) + "....X...X.XXXXXX"
    crash = "X...............|" + "................|" * 7
    return Piece("challengingStageMainMusic", CHALLENGE_BPM, 4, loop=True, tracks=[
        Track("lead", lead, CHALLENGE_LEAD, gain=0.32, echo=(0.5, 0.25, 0.18)),
        Track("bass", bass, bass_line(CHALLENGE_CHORDS, GALLOP, low=40), gain=0.26),
        Track("arp", arp, arpeggio_line(CHALLENGE_CHORDS, RISING_ROLL, .25, low=64), gain=0.12),
    ], lanes=[
        DrumLane("kick", "X...x...X...x...", gain=0.45),
        DrumLane("snare", snare, gain=0.50),
        DrumLane("open_hat", "..x...x...x...x.", gain=0.25),
        DrumLane("hat", "x...x...x...x...", gain=0.25),
        DrumLane("crash", crash, gain=0.22),
    ])


# ---- the title screen: F major, easy-going at 140, half-time drums ----

TITLE_BPM = 140
TITLE_CHORDS = ["F", "F", "Bb", "C", "Dm", "Bb", "Gm", "C",
                "F", "Am", "Bb", "Gm", "Dm", "Bb", "C", "C7"]
TITLE_LEAD = """
C5:1 F5:1 A5:1.5 G5:.5 | F5:.5 G5:.5 A5:.5 C6:.5 A5:2 |
Bb5:1 A5:.5 G5:.5 F5:1 D5:1 | E5:1.5 F5:.5 G5:2 |
A5:1 D6:1 C6:1.5 A5:.5 | Bb5:.5 A5:.5 G5:.5 F5:.5 D5:2 |
G5:1 Bb5:1 D6:1 C6:.5 Bb5:.5 | G5:1 A5:.5 G5:.5 E5:1 C5:1 |
C6:1.5 A5:.5 F5:1 C6:1 | E6:1 C6:.5 A5:.5 E5:1 A5:1 |
D6:1 Bb5:.5 F5:.5 D6:1 C6:.5 Bb5:.5 | G5:1.5 A5:.5 Bb5:1 G5:1 |
F5:.5 A5:.5 D6:1 F6:1 E6:.5 D6:.5 | D6:1.5 C6:.5 Bb5:1 F5:1 |
G5:.5 A5:.5 Bb5:.5 C6:.5 E6:1 D6:.5 C6:.5 | G5:1 E5:.5 C5:.5 E5:.5 G5:.5 Bb5:1
"""
ROOT_FIFTH_SKIP = [(0, 1), (7, .5), (12, .5), (0, .5), (0, .5), (7, 1)]
UP_AND_DOWN = [0, 1, 2, 3, 4, 3, 2, 1] * 2


def title_music():
    lead = Instrument(wave="pulse", duty=0.5, attack=0.012, decay=0.2, sustain=0.7,
                      release=0.08, gate=0.95, vibrato_cents=18.0, vibrato_hz=5.0,
                      vibrato_delay=0.22, cutoff=2600.0, detune_cents=6.0)
    bass = Instrument(wave="triangle", levels=16, decay=0.2, sustain=0.8, release=0.04,
                      gate=0.85)
    arp = Instrument(wave="pulse", duty=0.25, decay=0.05, sustain=0.25, release=0.02, gate=0.6,
                     cutoff=3500.0)
    open_hat = ("......x.......x.|" * 3) + "......x.....x.x."
    crash = "X...............|" + "................|" * 7
    return Piece("titleMusic", TITLE_BPM, 4, loop=True, tracks=[
        Track("lead", lead, TITLE_LEAD, gain=0.30, echo=(0.75, 0.32, 0.25)),
        Track("bass", bass, bass_line(TITLE_CHORDS, ROOT_FIFTH_SKIP, low=41), gain=0.45),
        Track("arp", arp, arpeggio_line(TITLE_CHORDS, UP_AND_DOWN, .25, low=65), gain=0.10,
              echo=(0.5, 0.3, 0.3)),
    ], lanes=[
        DrumLane("kick", "X.........x.....", gain=0.42),
        DrumLane("snare", "........X.......", gain=0.45),
        DrumLane("hat", "x.o.x.o.x.o.x.o.", gain=0.30),
        DrumLane("open_hat", open_hat, gain=0.20),
        DrumLane("crash", crash, gain=0.20),
    ])


LOOPS = [main_music, challenge_music, title_music]
