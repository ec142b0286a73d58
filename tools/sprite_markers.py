"""Radar markers, drawn white so the game can tint them.

The game multiplies a marker by its colour and blinks it, so the body is white (with a light
grey for the windows, which tints to a darker shade of the same colour) and the one-pixel
outline is dark, which no tint can lose against the radar panel.
"""
import sprite_palette as pal
from pngio import Image

MARKER_WHITE = (255, 255, 255)
MARKER_GREY = (176, 176, 176)

# '#' outline, 'W' white, 'g' grey, '.' clear. Eight pixels square, drawn at the sprites' 2x,
# so every marker is 16 pixels on a 1080-line screen. Each kind has its own shape, so none is
# told from another by colour alone.
MARKER_CAR = [        # the player: a diamond
    "...##...",
    "..#WW#..",
    ".#WWWW#.",
    "#WWggWW#",
    "#WWggWW#",
    ".#WWWW#.",
    "..#WW#..",
    "...##...",
]
MARKER_RED_CAR = [    # a red car: a cross
    "##....##",
    "#W#..#W#",
    ".#W##W#.",
    "..#WW#..",
    "..#WW#..",
    ".#W##W#.",
    "#W#..#W#",
    "##....##",
]
MARKER_FLAG = [       # a flag: a pennant on its pole
    "###.....",
    "#WW##...",
    "#WWWW##.",
    "#WWWWWW#",
    "#WWWW##.",
    "#WW##...",
    "#W#.....",
    "###.....",
]
MARKER_FLAG_S = [     # the special flag: a star
    "...##...",
    "..#WW#..",
    "###WW###",
    "#WWWWWW#",
    ".#WWWW#.",
    ".#WWWW#.",
    "#WW##WW#",
    "###..###",
]
MARKER_FLAG_L = [     # the lucky flag: a ring
    "..####..",
    ".#WWWW#.",
    "#WW##WW#",
    "#W#..#W#",
    "#W#..#W#",
    "#WW##WW#",
    ".#WWWW#.",
    "..####..",
]
MARKER_DOT = [
    "..####..",
    ".#WWWW#.",
    "#WWWWWW#",
    "#WWWWWW#",
    "#WWWWWW#",
    "#WWWWWW#",
    ".#WWWW#.",
    "..####..",
]

KEY = {"#": pal.OUTLINE, "W": MARKER_WHITE, "g": MARKER_GREY}

# The arrows at the maze view's edge that point to a red car just out of sight: the body only,
# its one-pixel dark outline added round it (outlined), in eight directions, 45 degrees apart:
# these two turned by quarter turns, so every one is whole art pixels.
ARROW_EAST = [
    "........",
    "....W...",
    "....WW..",
    ".WWWWWW.",
    ".WWWWWW.",
    "....WW..",
    "....W...",
    "........",
]
ARROW_NORTH_EAST = [
    "........",
    "...WWWW.",
    "....WWW.",
    "...WWWW.",
    "..WWW.W.",
    ".WWW....",
    ".WW.....",
    "........",
]
# Counter-clockwise from east, as the game names them (src/presentation/offscreen_arrows.cpp).
ARROW_NAMES = ("E", "NE", "N", "NW", "W", "SW", "S", "SE")


def outlined(rows):
    """The rows with '#' on every clear pixel next to the body, diagonals included."""
    h, w = len(rows), len(rows[0])
    def body(x, y):
        return 0 <= x < w and 0 <= y < h and rows[y][x] != "."
    return ["".join(ch if ch != "." else
                    "#" if any(body(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1))
                    else "."
                    for x, ch in enumerate(row))
            for y, row in enumerate(rows)]


def quarter_turn(rows):
    """The rows turned a quarter turn counter-clockwise on screen (east becomes north)."""
    w = len(rows[0])
    return ["".join(row[w - 1 - y] for row in rows) for y in range(w)]


def arrows():
    """MarkerArrowE, MarkerArrowNE, ... MarkerArrowSE."""
    out = {}
    straight, diagonal = outlined(ARROW_EAST), outlined(ARROW_NORTH_EAST)
    for k, name in enumerate(ARROW_NAMES):
        rows = straight if k % 2 == 0 else diagonal
        for _ in range(k // 2):
            rows = quarter_turn(rows)
        out[f"MarkerArrow{name}"] = from_rows(rows)
    return out


def from_rows(rows):
    """An image from rows of characters; every row must be as long as the first."""
    width = len(rows[0])
    if any(len(row) != width for row in rows):
        raise ValueError("marker rows differ in length")
    image = Image(width, len(rows))
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch != ".":
                image.set(x, y, KEY[ch])
    return image


def markers():
    return {
        "MarkerCar": from_rows(MARKER_CAR),
        "MarkerRedCar": from_rows(MARKER_RED_CAR),
        "MarkerFlag": from_rows(MARKER_FLAG),
        "MarkerFlagS": from_rows(MARKER_FLAG_S),
        "MarkerFlagL": from_rows(MARKER_FLAG_L),
        "MarkerDot": from_rows(MARKER_DOT),
        **arrows(),
    }
