#!/usr/bin/env python3
"""Draws docs/mazes.png: the sixteen mazes side by side in their theme colours, with the car
starts and the cells of each maze's rock table marked and the level name above each."""
import os
import sys

from font import draw_text, text_width
from maze_facts import (PLAYER_START, RED_CAR_STARTS, ROCK_TABLES, WIN_X0, WIN_X1, WIN_Y0,
                        WIN_Y1, level_names)
from maze_tmx import read_free_cells
from palette import THEMES
from pngio import Image, write_png

HERE = os.path.dirname(os.path.abspath(__file__))
LEVELS_DIR = os.path.join(HERE, "..", "assets", "Levels")
OUT_PATH = os.path.join(HERE, "..", "docs", "mazes.png")

CELL_PX = 5
COLUMNS = 8
GAP = 14
LABEL_H = 16
MARGIN = 12
LEGEND_H = 24
BACKGROUND = (12, 12, 16, 255)
LABEL_RGBA = (235, 235, 235, 255)
ROCK_RGBA = (170, 160, 150, 255)
PLAYER_RGBA = (255, 230, 60, 255)
RED_CAR_RGBA = (235, 50, 40, 255)

# One ring of outer wall is drawn round the window.
VIEW_W = WIN_X1 - WIN_X0 + 3
VIEW_H = WIN_Y1 - WIN_Y0 + 3


class _Canvas:
    """Opaque rectangle filling straight into the pixel buffer (much faster than blending)."""

    def __init__(self, image):
        self.image = image

    def rect(self, x0, y0, w, h, rgba):
        img = self.image
        row = bytes(rgba) * w
        for y in range(max(0, y0), min(img.height, y0 + h)):
            start = (y * img.width + x0) * 4
            img.pixels[start:start + w * 4] = row


def _rgba(rgb):
    return (*rgb, 255)


def _draw_maze(canvas, ox, oy, name, free):
    theme = THEMES[name[0]]
    wall, edge = _rgba(theme["wall"]), _rgba(theme["wall_dark"])
    ground = _rgba(theme["ground"])
    for vy in range(VIEW_H):
        y = WIN_Y1 + 1 - vy
        for vx in range(VIEW_W):
            x = WIN_X0 - 1 + vx
            px, py = ox + vx * CELL_PX, oy + vy * CELL_PX
            if (x, y) in free:
                canvas.rect(px, py, CELL_PX, CELL_PX, ground)
                continue
            canvas.rect(px, py, CELL_PX, CELL_PX, wall)
            # A dark rim where the wall meets road shows each block's outline.
            if (x, y + 1) in free:
                canvas.rect(px, py, CELL_PX, 1, edge)
            if (x, y - 1) in free:
                canvas.rect(px, py + CELL_PX - 1, CELL_PX, 1, edge)
            if (x - 1, y) in free:
                canvas.rect(px, py, 1, CELL_PX, edge)
            if (x + 1, y) in free:
                canvas.rect(px + CELL_PX - 1, py, 1, CELL_PX, edge)

    def mark(cell, rgba, size):
        vx, vy = cell[0] - (WIN_X0 - 1), (WIN_Y1 + 1) - cell[1]
        inset = (CELL_PX - size) // 2
        canvas.rect(ox + vx * CELL_PX + inset, oy + vy * CELL_PX + inset, size, size, rgba)
    for cell in ROCK_TABLES[int(name[1])]:
        mark(cell, ROCK_RGBA, 3)
    for cell in RED_CAR_STARTS:
        mark(cell, RED_CAR_RGBA, CELL_PX)
    mark(PLAYER_START, PLAYER_RGBA, CELL_PX)


def _legend(image, canvas, x, y):
    for rgba, size, label in ((PLAYER_RGBA, CELL_PX, "player start"),
                              (RED_CAR_RGBA, CELL_PX, "red car start"),
                              (ROCK_RGBA, 3, "rock table cell")):
        canvas.rect(x + (CELL_PX - size) // 2, y + 2 + (CELL_PX - size) // 2, size, size, rgba)
        draw_text(image, x + CELL_PX + 6, y, label, LABEL_RGBA)
        x += CELL_PX + 6 + text_width(label) + 24


def main():
    names = level_names()
    rows = (len(names) + COLUMNS - 1) // COLUMNS
    tile_w, tile_h = VIEW_W * CELL_PX, VIEW_H * CELL_PX + LABEL_H
    width = 2 * MARGIN + COLUMNS * tile_w + (COLUMNS - 1) * GAP
    height = 2 * MARGIN + rows * tile_h + (rows - 1) * GAP + LEGEND_H
    image = Image(width, height, BACKGROUND)
    canvas = _Canvas(image)
    for index, name in enumerate(names):
        free = read_free_cells(os.path.join(LEVELS_DIR, f"Level-{name}.tmx"))
        ox = MARGIN + (index % COLUMNS) * (tile_w + GAP)
        oy = MARGIN + (index // COLUMNS) * (tile_h + GAP)
        label = f"Level-{name}"
        draw_text(image, ox + (tile_w - text_width(label)) // 2, oy, label, LABEL_RGBA)
        _draw_maze(canvas, ox, oy + LABEL_H, name, free)
    _legend(image, canvas, MARGIN, height - MARGIN - LEGEND_H + 10)
    os.makedirs(os.path.dirname(OUT_PATH), exist_ok=True)
    write_png(OUT_PATH, image)
    print(f"wrote {os.path.normpath(OUT_PATH)} ({width} x {height})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
