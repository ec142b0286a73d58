#!/usr/bin/env python3
"""Writes the radar's picture of every maze: its walls drawn dimly on the radar's panel colour.

One picture per level under assets/Radar/, four pixels a maze cell (drawn at the interface's 2x,
the radar's eight canvas units a cell). The picture covers exactly what the radar shows, cells
x -16..17 and y -28..29, and is the panel itself: the game draws it untinted. The two colours
are chosen so that every marker colour the game uses has at least 3:1 contrast against both.

Usage: python3 gen_radar.py [--assets DIR]
"""
import argparse
import glob
import os
import sys

from maze_tmx import read_free_cells
from pngio import Image, write_png

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_ASSETS = os.path.join(HERE, "..", "assets")

PANEL = (56, 92, 142)
WALL = (66, 104, 152)
PIXELS_PER_CELL = 4
LEFT, RIGHT = -16, 17   # cell columns the radar shows
BOTTOM, TOP = -28, 29   # cell rows


def radar_picture(free):
    columns, rows = RIGHT - LEFT + 1, TOP - BOTTOM + 1
    image = Image(columns * PIXELS_PER_CELL, rows * PIXELS_PER_CELL, (*PANEL, 255))
    for row in range(rows):
        y = TOP - row
        for column in range(columns):
            x = LEFT + column
            if (x, y) in free:
                continue
            for dy in range(PIXELS_PER_CELL):
                for dx in range(PIXELS_PER_CELL):
                    image.set(column * PIXELS_PER_CELL + dx, row * PIXELS_PER_CELL + dy, WALL)
    return image


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=DEFAULT_ASSETS)
    args = parser.parse_args(argv)
    out_dir = os.path.join(args.assets, "Radar")
    os.makedirs(out_dir, exist_ok=True)
    for path in sorted(glob.glob(os.path.join(args.assets, "Levels", "Level-*.tmx"))):
        name = os.path.splitext(os.path.basename(path))[0]
        image = radar_picture(read_free_cells(path))
        write_png(os.path.join(out_dir, name + ".png"), image)
        print(f"Radar/{name}.png {image.width}x{image.height}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
