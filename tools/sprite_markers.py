"""Radar markers, drawn white so the game can tint them.

The game multiplies a marker by its colour and blinks it, so the body is white (with a light
grey for the windows, which tints to a darker shade of the same colour) and the one-pixel
outline is dark, which no tint can lose against the radar panel.
"""
import sprite_palette as pal
from pngio import Image

MARKER_WHITE = (255, 255, 255)
MARKER_GREY = (176, 176, 176)

# '#' outline, 'W' white, 'g' grey, '.' clear.
MARKER_CAR = [        # the player's racer: narrow body, wheels standing out, nose up
    "....####....",
    "...#WWWW#...",
    ".###WWWW###.",
    "#WW#WggW#WW#",
    "#WW#WggW#WW#",
    ".###WWWW###.",
    "...#WWWW#...",
    ".###WWWW###.",
    "#WW#WWWW#WW#",
    "#WW#WWWW#WW#",
    ".###WWWW###.",
    "...######...",
]
MARKER_RED_CAR = [    # the pursuit car: broad closed body with dark windows, wheel stubs
    ".#.######.#.",
    "#W#WWWWWW#W#",
    "#W#WWWWWW#W#",
    ".##WggggW##.",
    "..#WggggW#..",
    "..#WWWWWW#..",
    "..#WWWWWW#..",
    "..#WggggW#..",
    ".##WWWWWW##.",
    "#W#WWWWWW#W#",
    "#W#WWWWWW#W#",
    ".#.######.#.",
]
MARKER_FLAG = [
    ".###......",
    "#WWW##....",
    "#WWWWW##..",
    "#WWWWWWW#.",
    "#WWWWW##..",
    "#WWW##....",
    "#W##......",
    "#W#.......",
    "#W#.......",
    ".#........",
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
        "MarkerDot": from_rows(MARKER_DOT),
    }
