"""Small effect sprites: the debris a crash throws, the stars over a stunned red car, the
white flash of the stun and the sparkles of a flag taken.

Drawn as pixel rows like the radar markers, at the sprites' own pixel size, so they sit at the
same whole-number scale as everything else in the maze.
"""
import math

import sprite_palette as pal
from pngio import Image

# '#' outline; the other letters index the key below.
DEBRIS = {
    "Debris_1": [  # a wheel
        "..####..",
        ".#tTTt#.",
        "#tTssTt#",
        "#TsHHsT#",
        "#TsHHsT#",
        "#tTssTt#",
        ".#tTTt#.",
        "..####..",
    ],
    "Debris_2": [  # a shard of red body panel
        "..##....",
        ".#rR#...",
        "#rRRr##.",
        "#RRrRRr#",
        ".#rRRR#.",
        "..#rR#..",
        "...##...",
        "........",
    ],
    "Debris_3": [  # a shard of blue body panel
        "....##..",
        "...#bB#.",
        ".##bBBb#",
        "#bBBbBB#",
        ".#BBBb#.",
        "..#bB#..",
        "...##...",
        "........",
    ],
    "Debris_4": [  # an ember
        "........",
        "...##...",
        "..#fF#..",
        ".#fFYF#.",
        ".#FYYf#.",
        "..#Ff#..",
        "...##...",
        "........",
    ],
}
DEBRIS_KEY = {
    "#": pal.OUTLINE,
    "t": pal.TYRE[0], "T": pal.TYRE[1], "s": pal.TYRE[2], "H": pal.STEEL[2],
    "r": pal.RED[1], "R": pal.RED[2],
    "b": pal.BLUE[1], "B": pal.BLUE[2],
    "f": pal.FIRE[2], "F": pal.FIRE[3], "Y": pal.FIRE[4],
}

STAR = [
    "...#...",
    "..#Y#..",
    ".#YWY#.",
    "#YWWWY#",
    ".#YWY#.",
    "..#Y#..",
    "...#...",
]
STAR_KEY = {"#": pal.OUTLINE, "Y": pal.YELLOW[2], "W": pal.YELLOW[3]}
STARS_W, STARS_H = 36, 16
STARS_RING = (12.5, 4.0)  # half axes of the flat ring the stars ride on
STAR_FRAMES = 4
STARS_PER_RING = 3


def from_rows(rows, key):
    width = len(rows[0])
    if any(len(row) != width for row in rows):
        raise ValueError("sprite rows differ in length")
    image = Image(width, len(rows))
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch != ".":
                image.set(x, y, key[ch])
    return image


def debris():
    return {name: from_rows(rows, DEBRIS_KEY) for name, rows in DEBRIS.items()}


def stars(frame):
    """Three stars on a flat ring, turned a quarter of their spacing further each frame."""
    image = Image(STARS_W, STARS_H)
    star = from_rows(STAR, STAR_KEY)
    placed = []
    for k in range(STARS_PER_RING):
        a = 2 * math.pi * (k / STARS_PER_RING + frame / (STAR_FRAMES * STARS_PER_RING))
        x = round(STARS_W / 2 + STARS_RING[0] * math.cos(a) - len(STAR[0]) / 2)
        y = round(STARS_H / 2 + STARS_RING[1] * math.sin(a) - len(STAR) / 2)
        placed.append((y, x))
    for y, x in sorted(placed):  # the nearer stars (lower on the ring) over the farther
        for sy in range(star.height):
            for sx in range(star.width):
                px = star.get(sx, sy)
                if px[3]:
                    image.set(x + sx, y + sy, px)
    return image


def silhouette(image, outlines=(pal.OUTLINE, pal.OUTLINE_RED)):
    """The white flash of a sprite: every opaque pixel white, its dark outline kept so the
    shape still reads against the light smoke."""
    out = Image(image.width, image.height)
    for y in range(image.height):
        for x in range(image.width):
            px = image.get(x, y)
            if px[3]:
                out.set(x, y, px if px[:3] in outlines else (255, 255, 255, px[3]))
    return out


SPARKLE = [
    "...#...",
    "...#...",
    "..#W#..",
    "##WWW##",
    "..#W#..",
    "...#...",
    "...#...",
]
SPARKLE_COLOURS = [pal.YELLOW[3], pal.YELLOW[2]]


def sparkle(frame):
    """A flag's sparkle, bright then dimmer as it flies off."""
    key = {"#": pal.OUTLINE, "W": SPARKLE_COLOURS[frame]}
    return from_rows(SPARKLE, key)
