#!/usr/bin/env python3
"""Writes the game's icons: the desktop set and the browser's home-screen icons.

Every icon is the same picture: the blue racer cornering toward a yellow flag on a tile of the
violet maze, drawn with the sprites' own models so it matches the game. Sizes up to 64 px are
drawn natively (the pixel art stays crisp); larger ones are drawn at 64 or 128 px and scaled up
by whole numbers, so they keep the game's pixel look. Output is the same on every run.

  assets/Icons/flagrunner-N.png   N = 16 .. 512: the hicolor set and the window's own icon
  web/icons/icon-192.png, icon-512.png, icon-maskable-512.png   the web manifest's icons

Usage: python3 gen_icons.py [--root REPOSITORY_ROOT]
"""
import argparse
import os
import sys

import sprite_cars
import sprite_items
import sprite_palette as pal
from palette import THEMES
from pngio import Image, write_png
from sprite_raster import render

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_ROOT = os.path.join(HERE, "..")

DESKTOP_SIZES = [16, 22, 24, 32, 48, 64, 128, 256, 512]
NATIVE_LIMIT = 128      # sizes above this are a whole-number enlargement of a smaller drawing
THEME = THEMES["p"]
CAR_ANGLE = 35          # degrees clockwise: nose toward the flag
CAR_LENGTH = 28.0       # the racer's model length in model units
FLAG_HEIGHT = 26.0      # the flag's model height (pole top to foot)
# Where the art sits, in fractions of the tile: centres and lengths.
CAR_AT, CAR_SIZE = (0.40, 0.61), 0.54
FLAG_AT, FLAG_SIZE = (0.67, 0.35), 0.46
# Below 32 px the art is drawn larger so the car stays readable; the frame crops it a little.
SMALL_LIMIT, SMALL_ART = 32, 1.12
# The browser's maskable icon keeps everything inside the central circle of 80 % diameter.
MASKABLE_ART = 0.68


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def colours():
    wall, light, dark = THEME["wall"], THEME["wall_light"], THEME["wall_dark"]
    return {
        "outline": mix(dark, (0, 0, 0), 0.62),
        "light": light,
        "wall": wall,
        "dark": dark,
        "road": THEME["ground"],
        "mark": THEME["ground_mark"],
    }


def inside_rounded(x, y, x0, y0, x1, y1, r):
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def tile(size, full_bleed):
    """The maze tile: a bevelled violet wall frame around the dark road, or, full bleed, road
    to every edge (for masks that cut the corners away)."""
    c = colours()
    image = Image(size, size)
    margin = 0 if full_bleed else max(1, size // 16)
    radius = 0 if full_bleed else size * 0.2
    band = 0 if full_bleed else max(1, size // 14)
    lo, hi = margin, size - margin
    for y in range(size):
        for x in range(size):
            px, py = x + 0.5, y + 0.5
            if not inside_rounded(px, py, lo, lo, hi, hi, radius):
                continue
            colour = c["road"]
            inner = inside_rounded(px, py, lo + band, lo + band, hi - band, hi - band,
                                   max(0.0, radius - band))
            if not inner:
                # Lit from the top left, as the maze's blocks are.
                colour = c["light"] if px + py < size else c["dark"]
                if not inside_rounded(px, py, lo + 1, lo + 1, hi - 1, hi - 1,
                                      max(0.0, radius - 1)):
                    colour = c["outline"]
            elif size >= 32 and (x // max(2, size // 16) + y // max(2, size // 16)) % 2 == 0:
                colour = c["mark"]
            image.set(x, y, colour)
    return image


def ground_shadow(image, cx, cy, rx, ry):
    for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
        for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
            if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1.0:
                image.blend(x, y, pal.SHADOW)


def place(image, art, centre):
    ox = int(round(centre[0] - art.width / 2))
    oy = int(round(centre[1] - art.height / 2))
    image.paste(art, ox, oy)


def draw(size, full_bleed=False, art_scale=1.0):
    """The icon drawn natively at size x size pixels."""
    image = tile(size, full_bleed)
    shrink = art_scale
    offset = (1 - shrink) / 2

    def at(point):
        return ((offset + point[0] * shrink) * size, (offset + point[1] * shrink) * size)

    flag_px = FLAG_SIZE * shrink * size
    flag_scale = flag_px / FLAG_HEIGHT
    flag_box = int(flag_px * 1.25) + 2
    fx, fy = at(FLAG_AT)
    pole_foot = (fx + sprite_items.POLE_X * flag_scale,
                 fy + sprite_items.POLE_BOTTOM * flag_scale)
    ground_shadow(image, pole_foot[0] + 2.0 * flag_scale, pole_foot[1] + 0.6 * flag_scale,
                  5.0 * flag_scale, 1.8 * flag_scale)
    flag = render(sprite_items.flag_model(pal.YELLOW, "pennant"), flag_box, scale=flag_scale)
    place(image, flag, (fx, fy))

    car_px = CAR_SIZE * shrink * size
    car_scale = car_px / CAR_LENGTH
    car = render(sprite_cars.player_model(), int(car_px * 1.2) + 2, CAR_ANGLE, car_scale)
    place(image, car, at(CAR_AT))
    return image


def icon(size, full_bleed=False, art_scale=1.0):
    if size < SMALL_LIMIT:
        return draw(size, full_bleed, art_scale * SMALL_ART)
    if size <= NATIVE_LIMIT:
        return draw(size, full_bleed, art_scale)
    base = size
    while base > NATIVE_LIMIT:
        base //= 2
    return draw(base, full_bleed, art_scale).scaled(size // base)


def outputs():
    """Every icon as (path under the repository, image)."""
    out = [(f"assets/Icons/flagrunner-{n}.png", icon(n)) for n in DESKTOP_SIZES]
    out.append(("web/icons/icon-192.png", draw(96).scaled(2)))
    out.append(("web/icons/icon-512.png", icon(512)))
    out.append(("web/icons/icon-maskable-512.png", icon(512, True, MASKABLE_ART)))
    return out


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=DEFAULT_ROOT, help="repository root to write into")
    args = parser.parse_args(argv)
    for rel, image in outputs():
        path = os.path.join(args.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write_png(path, image)
        print(f"{rel:36} {image.width}x{image.height}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
