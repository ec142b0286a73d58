"""Short one-shot tunes: round start and clear, the challenging-stage intro, the high-score
fanfare, the extra-life arpeggio and the game-over lament. All written for this game."""
from synth_chords import arpeggio_line, bass_line
from synth_seq import DrumLane, Instrument, Piece, Track

BRASS = Instrument(wave="pulse", duty=0.5, decay=0.25, sustain=0.7, release=0.3, gate=0.92,
                   vibrato_cents=16.0, vibrato_delay=0.25, cutoff=4500.0)
HORN = Instrument(wave="pulse", duty=0.25, decay=0.25, sustain=0.6, release=0.3, gate=0.9,
                  cutoff=3500.0)
BASS = Instrument(wave="pulse", duty=0.5, decay=0.12, sustain=0.6, release=0.12, gate=0.85,
                  cutoff=1000.0)
BELL = Instrument(wave="pulse", duty=0.125, decay=0.08, sustain=0.15, release=0.05, gate=0.7)


def round_start():
    """Get ready: a G major climb and a held high G, 2.5 s."""
    return Piece("roundStart", 160, 3, tracks=[
        Track("lead", BRASS, "D5:.5 G5:.5 B5:.5 D6:.5 B5:.5 D6:.5 | G6:.5 r:.25 G6:.25 G6:2",
              gain=0.30),
        Track("harmony", HORN, "B4:.5 D5:.5 G5:.5 B5:.5 G5:.5 B5:.5 | D6:.5 r:.25 D6:.25 D6:2",
              gain=0.18),
        Track("bass", BASS, "G2:.5 G3:.5 G2:.5 G3:.5 D3:.5 D3:.5 | G2:.5 r:.25 G2:.25 G2:2",
              gain=0.40),
    ], lanes=[
        DrumLane("snare", "x.x.x.x.xxXX|X.....o.o...", gain=0.45),
        DrumLane("kick", "X.......X...|X...........", gain=0.5),
        DrumLane("crash", "............|X...........", gain=0.3),
    ])


def round_clear():
    """Triumph in D: a run up to a held D6 with a sparkle above it, 2.6 s."""
    return Piece("roundClear", 150, 6, tracks=[
        Track("lead", BRASS, "A4:.25 D5:.25 F#5:.25 A5:.25 G5:.5 B5:.5 A5:.5 C#6:.5 D6:3",
              gain=0.30),
        Track("harmony", HORN, "D4:.25 F#4:.25 A4:.25 D5:.25 D5:.5 G5:.5 E5:.5 A5:.5 F#5:3",
              gain=0.18),
        Track("bass", BASS, "D3:1 G2:1 A2:1 D2:3", gain=0.40),
        Track("sparkle", BELL, "r:3 " + " ".join(
            "%s:.25@%s" % (n, v) for n, v in zip(
                ["D6", "F#6", "A6", "D7", "A6", "F#6", "D6", "F#6", "A6", "D7", "A6", "F#6"],
                [1.0, .9, .8, .7, .6, .5, .45, .4, .35, .3, .25, .2])), gain=0.18),
    ], lanes=[
        DrumLane("kick", "X.......X...X...........", gain=0.5),
        DrumLane("snare", "x.x.x.x.x.x.X...........", gain=0.45),
        DrumLane("crash", "............X...........", gain=0.3),
    ])


CHALLENGE_INTRO_CHORDS = ["Em", "C", "Am", "B"]


def challenging_stage_start():
    """Under the challenging-stage banner: four bars in E minor that build and stop on the
    dominant, 7.5 s; its echoes are faded out by 7.9 s, a breath before the stage music
    starts with the end of the banner at 8.21 s."""
    lead = Instrument(wave="pulse", duty=0.25, decay=0.2, sustain=0.6, release=0.25, gate=0.9,
                      vibrato_cents=20.0, vibrato_hz=6.0, vibrato_delay=0.2, cutoff=4500.0)
    arp = Instrument(wave="pulse", duty=0.125, decay=0.05, sustain=0.3, release=0.02, gate=0.7,
                     cutoff=5000.0)
    melody = ("B4:1 E5:1 G5:1 F#5:.5 E5:.5 | G5:1.5 E5:.5 C5:1 E5:1 | "
              "A5:1 C6:1 B5:.5 A5:.5 E5:1 | D#5:.5 F#5:.5 B5:.5 D#6:.5 F#6:1.5 r:.5")
    bass = bass_line(CHALLENGE_INTRO_CHORDS, [(0, .5), (12, .5)] * 4, low=40,
                     fills={3: [(0, .5), (12, .5)] * 2 + [(0, 1.5), (None, .5)]})
    return Piece("challengingStageStart", 128, 4, ring_out=7.9, tracks=[
        Track("lead", lead, melody, gain=0.28, echo=(0.75, 0.3, 0.22)),
        Track("bass", BASS, bass, gain=0.36),
        Track("arp", arp, arpeggio_line(CHALLENGE_INTRO_CHORDS, [0, 1, 2, 3] * 4, .25, low=64,
                                        velocities=[0.4, 0.55, 0.75, 1.0]), gain=0.12),
    ], lanes=[
        DrumLane("kick", "X...x...X...x...|X...x...X...x...|X...x...X...x...|X...x...X.......",
                 gain=0.5),
        DrumLane("snare", "....x.......x...|....x.......x...|....x.......x.xx|"
                          "x.x.x.x.xxxxXXXX", gain=0.45),
        DrumLane("hat", "x.x.x.x.x.x.x.x.", gain=0.25),
        DrumLane("crash", "X...............|................|................|"
                          "................", gain=0.3),
    ])


def high_score():
    """A 2 s brass fanfare in G with triplet pick-ups; the last chord rings out by 2.4 s."""
    return Piece("highScore", 150, 5, ring_out=2.4, tracks=[
        Track("lead", BRASS, "D4:1/3 G4:1/3 B4:1/3 D5:1 B4:1/3 C5:1/3 D5:1/3 G5:2", gain=0.32),
        Track("harmony", HORN, "B3:1 B4:1 A4:1 D5:2", gain=0.18),
        Track("bass", BASS, "G2:1 G2:1 D2:1 G2:2", gain=0.40),
    ], lanes=[
        DrumLane("snare", "xxx...xxxX.....", gain=0.45, steps_per_beat=3),
        DrumLane("kick", "X.....X..X.....", gain=0.5, steps_per_beat=3),
        DrumLane("crash", ".........X.....", gain=0.3, steps_per_beat=3),
    ])


def extend_sound():
    """Extra life: a bright C major arpeggio climbing three octaves, 1.5 s, its echoes
    faded out by 1.7 s."""
    chime = Instrument(wave="pulse", duty=0.25, decay=0.06, sustain=0.35, release=0.06,
                       gate=0.8, cutoff=7000.0)
    shimmer = Instrument(wave="triangle", decay=0.1, sustain=0.5, release=0.1, gate=0.9)
    run = "G5 C6 E6 G6 C6 E6 G6 C7 E6 G6 C7 E7".split()
    return Piece("extendSound", 160, 4, ring_out=1.7, tracks=[
        Track("chime", chime, " ".join(n + ":.25" for n in run) + " G7:1", gain=0.30,
              echo=(0.25, 0.35, 0.3)),
        Track("shimmer", shimmer, " ".join(n + ":.25" for n in run) + " G6:1", gain=0.25),
    ])


def game_over():
    """The last car gone: a run down C minor that stops short of home, then lands on a low C
    with a soft crash under it, 2.4 s; the chord rings out by 2.8 s."""
    return Piece("gameOver", 150, 4, ring_out=2.8, tracks=[
        Track("lead", BRASS, "G5:.5 Eb5:.5 C5:.5 G4:.5 Ab4:1 B4:1 | C5:2 r:2", gain=0.30),
        Track("harmony", HORN, "Eb5:.5 C5:.5 G4:.5 Eb4:.5 F4:1 D4:1 | Eb4:2 r:2", gain=0.18),
        Track("bass", BASS, "C3:1 G2:1 F2:1 G2:1 | C2:2 r:2", gain=0.40),
    ], lanes=[
        DrumLane("kick", "X.......X.......|X...............", gain=0.5),
        DrumLane("snare", "........x.x.xxXX|................", gain=0.4),
        DrumLane("crash", "................|X...............", gain=0.25),
    ])


JINGLES = [round_start, round_clear, challenging_stage_start, high_score, extend_sound,
           game_over]
