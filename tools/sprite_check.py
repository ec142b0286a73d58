#!/usr/bin/env python3
"""Checks the sprite and tile files against what the game and the art style need.

- every file the game loads exists with its expected size;
- pixels are fully opaque or fully clear (ground shadows excepted) and use only the sprite
  palette, so nothing was blurred or blended;
- outlined sprites are closed by their outline and never clipped by the image edge;
- turn frames show the car turned the named way by the named angle, and the 90 degree frame
  is the resting sprite turned exactly;
- radar markers are white and greys inside a dark outline, so any tint shows;
- tile sheets are opaque, wall tiles meet their neighbours without seams and road tiles
  tile with each other.
With --fresh it also regenerates everything in memory and compares it with the files.

Usage: python3 sprite_check.py [--assets DIR] [--fresh]
"""
import argparse
import math
import os
import sys

import sprite_palette as pal
import sprite_tiles
from palette import LEVEL_GROUPS, THEMES
from pngio import read_png

HERE = os.path.dirname(os.path.abspath(__file__))
CAR_SIZE = 32
TURN_STEP = 30
MIN_TURN_MATCH = 0.8  # silhouette overlap of a frame with the resting car turned exactly

SIZES = {"SpareCar": 24, "BannerRock": 48, "BannerRedCar": 48, "MarkerCar": 8,
         "MarkerRedCar": 8, "MarkerFlag": 8, "MarkerFlagS": 8, "MarkerFlagL": 8, "MarkerDot": 8}
for _prefix in ("Car", "RedCar"):
    SIZES[_prefix] = CAR_SIZE
    for _k in range(1, 6):
        SIZES[f"{_prefix}_right{_k}"] = CAR_SIZE
    for _k in range(1, 3):
        SIZES[f"{_prefix}_left{_k}"] = CAR_SIZE
for _name in ("Flag", "FlagS", "FlagL", "Rock", "Fart", "Fart_2", "Fart_3"):
    SIZES[_name] = 32
for _k in range(1, 9):
    SIZES[f"Bang_{_k}"] = 96
for _k in range(1, 5):
    SIZES[f"Debris_{_k}"] = 8

MARKERS = ("MarkerCar", "MarkerRedCar", "MarkerFlag", "MarkerFlagS", "MarkerFlagL", "MarkerDot",
           *(f"MarkerArrow{name}" for name in ("E", "NE", "N", "NW", "W", "SW", "S", "SE")))
for _name in MARKERS:
    SIZES[_name] = 8
WITH_SHADOW = ("Flag", "FlagS", "FlagL", "Rock", "BannerRock")
OUTLINES = {pal.OUTLINE, pal.OUTLINE_RED, pal.SMOKE_OUTLINE, tuple(pal.FIRE[0])}


def palette_colours():
    colours = set(OUTLINES)
    for name in dir(pal):
        value = getattr(pal, name)
        if isinstance(value, list):
            colours.update(tuple(c) for c in value)
    return colours


class Report:
    def __init__(self):
        self.failures = []

    def check(self, ok, message):
        if not ok:
            self.failures.append(message)
        return ok


def opaque(image, x, y):
    return 0 <= x < image.width and 0 <= y < image.height and image.get(x, y)[3] > 0


def check_pixels(report, name, image, colours):
    for y in range(image.height):
        for x in range(image.width):
            r, g, b, a = image.get(x, y)
            if a == 0:
                continue
            if a != 255:
                if not report.check(name in WITH_SHADOW and (r, g, b, a) == pal.SHADOW,
                                    f"{name}: partly clear pixel at ({x}, {y})"):
                    return
                continue
            if name in MARKERS:
                if not report.check(r == g == b or (r, g, b) == pal.OUTLINE,
                                    f"{name}: coloured pixel at ({x}, {y}) would spoil the tint"):
                    return
            elif not report.check((r, g, b) in colours,
                                  f"{name}: colour {(r, g, b)} at ({x}, {y}) is off-palette"):
                return


def check_outline(report, name, image):
    """Every solid pixel that touches the clear background must be an outline pixel."""
    w, h = image.width, image.height
    for y in range(h):
        for x in range(w):
            px = image.get(x, y)
            if px[3] != 255:
                continue
            colour = px[:3]
            on_border = x in (0, w - 1) or y in (0, h - 1)
            touches_clear = any(not opaque(image, nx, ny) or image.get(nx, ny)[3] != 255
                                for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1))
                                if 0 <= nx < w and 0 <= ny < h)
            if name in MARKERS:
                dark = colour == pal.OUTLINE
                if not report.check(dark or not (touches_clear or on_border),
                                    f"{name}: body pixel ({x}, {y}) has no dark outline"):
                    return
                continue
            if not report.check(not on_border or colour in OUTLINES,
                                f"{name}: art clipped by the image edge at ({x}, {y})"):
                return
            if not report.check(not touches_clear or colour in OUTLINES,
                                f"{name}: outline gap at ({x}, {y})"):
                return


def silhouette(image):
    return {(x, y) for y in range(image.height) for x in range(image.width) if opaque(image, x, y)}


def turned(image, degrees):
    """The silhouette of image turned clockwise on screen by nearest sampling."""
    t = math.radians(degrees)
    c, s = math.cos(t), math.sin(t)
    half = image.width / 2
    out = set()
    for y in range(image.height):
        for x in range(image.width):
            sx, sy = x + 0.5 - half, y + 0.5 - half
            mx, my = sx * c + sy * s + half, -sx * s + sy * c + half
            if opaque(image, int(math.floor(mx)), int(math.floor(my))):
                out.add((x, y))
    return out


def overlap(a, b):
    return len(a & b) / max(1, len(a | b))


def check_turns(report, images, prefix):
    resting = images.get(prefix)
    if resting is None:
        return
    frames = [(f"{prefix}_right{k}", k * TURN_STEP) for k in range(1, 6)]
    frames += [(f"{prefix}_left{k}", -k * TURN_STEP) for k in range(1, 3)]
    for name, degrees in frames:
        frame = images.get(name)
        if frame is None:
            continue
        shape = silhouette(frame)
        right_way = overlap(shape, turned(resting, degrees))
        wrong_way = overlap(shape, turned(resting, -degrees))
        report.check(right_way >= MIN_TURN_MATCH,
                     f"{name}: matches the resting car turned {degrees} deg by only "
                     f"{right_way:.2f}")
        report.check(right_way > wrong_way,
                     f"{name}: looks turned the other way ({right_way:.2f} vs {wrong_way:.2f})")
    quarter = images.get(f"{prefix}_right3")
    if quarter is not None:
        n = resting.width
        exact = all(quarter.get(n - 1 - y, x) == resting.get(x, y)
                    for y in range(n) for x in range(n))
        report.check(exact, f"{prefix}_right3: not the resting sprite turned exactly 90 deg")


def tile(sheet, k):
    ox = (k % sprite_tiles.COLUMNS) * sprite_tiles.TILE
    oy = (k // sprite_tiles.COLUMNS) * sprite_tiles.TILE
    return lambda x, y: sheet.get(ox + x, oy + y)[:3]


def check_tiles(report, name, sheet, group):
    t = sprite_tiles.TILE
    report.check((sheet.width, sheet.height) == (t * sprite_tiles.COLUMNS, t * sprite_tiles.ROWS),
                 f"{name}: size {sheet.width}x{sheet.height}")
    if report.failures and report.failures[-1].startswith(name):
        return
    report.check(all(sheet.get(x, y)[3] == 255 for y in range(sheet.height)
                     for x in range(sheet.width)), f"{name}: tiles must be fully opaque")
    c = sprite_tiles.theme_colours(THEMES[group])
    ground, outline = c["ground"], c["outline"]
    # A wall side facing another wall has no rim: the pattern runs on into the next tile, so
    # the pixels along that side are the same in every tile that has that side closed and
    # the two sides across it open (the edge then crosses no rim).
    sides = {sprite_tiles.NORTH: lambda f, i: f(i, 0), sprite_tiles.SOUTH: lambda f, i: f(i, t - 1),
             sprite_tiles.WEST: lambda f, i: f(0, i), sprite_tiles.EAST: lambda f, i: f(t - 1, i)}
    full = tile(sheet, 15)
    report.check(all(full(x, y) != outline for y in range(t) for x in range(t)),
                 f"{name}: the all-wall tile 15 shows an outline")
    for mask in range(sprite_tiles.WALL_TILES):
        f = tile(sheet, mask)
        for bit, read in sides.items():
            if mask & bit:
                # Along a closed side, away from the rims of the open sides, the edge pixels
                # must equal those of the all-wall tile, which joins every neighbour.
                inner = range(8, t - 8)
                report.check(all(read(f, i) == read(full, i) for i in inner),
                             f"{name}: wall tile {mask} has a seam on its closed side {bit}")
            else:
                report.check(all(read(f, i) in (outline, ground) for i in range(t)),
                             f"{name}: wall tile {mask} has no outline on its road side {bit}")
        corners = [((0, 0), sprite_tiles.NORTH | sprite_tiles.WEST),
                   ((t - 1, 0), sprite_tiles.NORTH | sprite_tiles.EAST),
                   ((0, t - 1), sprite_tiles.SOUTH | sprite_tiles.WEST),
                   ((t - 1, t - 1), sprite_tiles.SOUTH | sprite_tiles.EAST)]
        for (x, y), bits in corners:
            if not mask & bits:
                report.check(f(x, y) == ground,
                             f"{name}: wall tile {mask} corner ({x}, {y}) is not rounded off")
    ring = [(x, y) for y in range(t) for x in range(t) if x in (0, t - 1) or y in (0, t - 1)]
    seen = {}
    for k in range(sprite_tiles.ROAD_TILE, sprite_tiles.ROAD_TILE + 8):
        f = tile(sheet, k)
        report.check(all(f(x, y) == ground for x, y in ring),
                     f"{name}: road tile {k} does not meet its neighbours in plain road")
        look = tuple(f(x, y) for y in range(t) for x in range(t))
        report.check(look not in seen, f"{name}: road tile {k} repeats tile {seen.get(look)}")
        seen.setdefault(look, k)


def check_fresh(report, assets):
    import gen_sprites
    sprites = gen_sprites.all_sprites()
    for name, image, _ in sprites:
        path = os.path.join(assets, "Sprites", name)
        if os.path.exists(path):
            report.check(read_png(path).pixels == image.pixels,
                         f"{name}: differs from the generator's output; regenerate")
    for group, image in sprite_tiles.sheets().items():
        path = os.path.join(assets, "Tiles", f"maze-{group}.png")
        if os.path.exists(path):
            report.check(read_png(path).pixels == image.pixels,
                         f"maze-{group}.png: differs from the generator's output; regenerate")


def run(assets, fresh=False):
    report = Report()
    colours = palette_colours()
    images = {}
    for name, size in sorted(SIZES.items()):
        path = os.path.join(assets, "Sprites", f"{name}.png")
        if not report.check(os.path.exists(path), f"{name}.png: missing"):
            continue
        image = read_png(path)
        if not report.check((image.width, image.height) == (size, size),
                            f"{name}.png: {image.width}x{image.height}, expected {size}x{size}"):
            continue
        images[name] = image
        check_pixels(report, name, image, colours)
        check_outline(report, name, image)
    for prefix in ("Car", "RedCar"):
        check_turns(report, images, prefix)
    for group in LEVEL_GROUPS:
        name = f"maze-{group}.png"
        path = os.path.join(assets, "Tiles", name)
        if report.check(os.path.exists(path), f"{name}: missing"):
            check_tiles(report, name, read_png(path), group)
    if fresh:
        check_fresh(report, assets)
    return report.failures


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=os.path.join(HERE, "..", "assets"))
    parser.add_argument("--fresh", action="store_true",
                        help="also regenerate in memory and compare with the files")
    args = parser.parse_args(argv)
    failures = run(args.assets, args.fresh)
    for failure in failures:
        print(f"FAIL {failure}")
    print(f"sprite check: {len(SIZES)} sprites, {len(LEVEL_GROUPS)} tile sheets, "
          f"{len(failures)} problem(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
