"""Flags, the rock and the smoke puff: objects that stand upright on the road.

These never turn, so they are lit from the top left like the maze blocks, and each stands on
a small translucent ground shadow so it sits on any of the four road colours.
"""
import math

import sprite_palette as pal
from pngio import Image
from sprite_raster import Material, Model, Part, capsule, ellipse, render

SIZE = 32
TOP_LEFT = (-0.7, -0.75)

# Flag geometry in model units (origin at the sprite's centre, y down).
POLE_X = -9.0
POLE_TOP, POLE_BOTTOM = -11.5, 12.5
CLOTH_TOP, CLOTH_BOTTOM = -11.0, 2.0   # where the cloth meets the pole
CLOTH_END = 12.0                      # x of the free end
WAVE_LENGTH = 14.0                    # model units per fold of the cloth
WAVE_HEIGHT = 1.3

# 5 x 7 glyphs for the flags' letters; '#' is a pixel.
GLYPHS = {
    "S": [" ####", "##   ", "##   ", " ### ", "   ##", "   ##", "#### "],
    "L": ["##   ", "##   ", "##   ", "##   ", "##   ", "##   ", "#####"],
}


def _wave(x):
    """How far the cloth has blown up or down at model x; nothing at the pole."""
    t = (x - POLE_X) / (CLOTH_END - POLE_X)
    return WAVE_HEIGHT * math.sin((x - POLE_X) / WAVE_LENGTH * 2 * math.pi) * min(1.0, t * 2.5)


def cloth_shape(kind):
    """The cloth outline: 'pennant' (triangle), 'banner' (rectangle), 'swallow' (forked)."""
    mid = (CLOTH_TOP + CLOTH_BOTTOM) / 2

    def inside(x, y):
        if x < POLE_X or x > CLOTH_END:
            return False
        t = (x - POLE_X) / (CLOTH_END - POLE_X)
        y -= _wave(x)
        if kind == "pennant":
            top = CLOTH_TOP + (mid - 1.0 - CLOTH_TOP) * t
            bottom = CLOTH_BOTTOM + (mid - 1.0 - CLOTH_BOTTOM) * t
            return top <= y <= bottom
        if kind == "banner":
            return CLOTH_TOP + 1.2 * t <= y <= CLOTH_BOTTOM - 1.2 * t
        # Swallow-tail: a rectangle with a V cut into its free end.
        top, bottom = CLOTH_TOP + 1.0 * t, CLOTH_BOTTOM - 1.0 * t
        notch = (x - (CLOTH_END - 6.0)) / 6.0 * (bottom - top) / 2
        return top <= y <= bottom and abs(y - (top + bottom) / 2) >= notch
    return inside


def _cloth_tone(x, y):
    """Folds of the cloth: the slope of the wave decides whether a fold faces the light."""
    slope = math.cos((x - POLE_X) / WAVE_LENGTH * 2 * math.pi + 0.6)
    if x - POLE_X < 2.5:
        return 2
    if slope > 0.6:
        return 3
    if slope < -0.6:
        return 1
    return 2


def _shadow(image, cx, cy, rx, ry):
    """A flat translucent ellipse drawn under everything else."""
    for y in range(image.height):
        for x in range(image.width):
            if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1.0:
                image.set(x, y, pal.SHADOW)


def _over(base, top):
    for y in range(top.height):
        for x in range(top.width):
            px = top.get(x, y)
            if px[3]:
                base.set(x, y, px)
    return base


def _stamp_glyph(image, glyph, ox, oy, fill, rim):
    """Draws a glyph with a one-pixel rim in the cloth's darkest tone around it."""
    cells = {(ox + gx, oy + gy) for gy, row in enumerate(glyph) for gx, c in enumerate(row)
             if c == "#"}
    for (x, y) in cells:
        for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if (nx, ny) not in cells and image.get(nx, ny)[3]:
                image.set(nx, ny, rim)
    for (x, y) in cells:
        image.set(x, y, fill)


def flag_model(ramp, kind):
    """The flag's pole, cloth and knob as a model, to be drawn at any scale."""
    cloth = Material(ramp, _cloth_tone, rim_light=3, rim_dark=0)
    pole = Material(pal.STEEL, lambda x, y: 3 if x < POLE_X - 0.2 else 1)
    knob = Material(pal.YELLOW, lambda x, y: 3 if (x < POLE_X - 0.3 and y < POLE_TOP - 1.0)
                    else 2, rim_dark=0)
    return Model([
        Part(capsule(POLE_X, POLE_TOP, POLE_X, POLE_BOTTOM, 1.05), pole),
        Part(cloth_shape(kind), cloth),
        Part(ellipse(POLE_X, POLE_TOP - 1.4, 2.0), knob, keep=True),
    ], pal.OUTLINE, light=TOP_LEFT)


def flag(ramp, kind, letter=None):
    """A flag on a pole: cloth of the given shape and ramp, optionally marked with a letter."""
    art = render(flag_model(ramp, kind), SIZE)
    if letter:
        _stamp_glyph(art, GLYPHS[letter], 12, 8, pal.WHITE[3], ramp[0])
    image = Image(SIZE, SIZE)
    _shadow(image, 16 + POLE_X + 2.5, 16 + POLE_BOTTOM + 1.0, 5.5, 2.0)
    return _over(image, art)


# Boulder lumps (x, y, rx, ry), back to front, and a few cracks (x0, y0, x1, y1).
ROCK_LUMPS = [(-4.2, -2.6, 7.6, 6.6), (5.0, -1.4, 7.0, 6.8), (-0.4, 3.6, 11.6, 6.2)]
ROCK_CRACKS = [(-3.6, -6.4, -1.4, -2.6), (6.8, 0.4, 8.8, 3.4), (-8.2, 5.2, -5.6, 6.6)]
ROCK_DETAIL_CRACKS = [(-9.0, -1.0, -6.5, 0.2), (-6.5, 0.2, -5.0, 2.4), (2.2, -6.6, 4.4, -4.8),
                      (9.0, -3.2, 10.4, -1.0), (1.5, 6.0, 4.5, 7.0), (-1.6, 0.2, 1.2, 1.8)]
ROCK_LIGHT = (-0.55, -0.65, 0.52)
ROCK_FACET = 0.42  # normals are snapped to this grid, which cuts the lumps into flat faces


def _lump_tone(cx, cy, rx, ry, facet):
    """A lump lit from the top left, its normals snapped so that it shows chiselled faces."""
    def tone(x, y):
        dx, dy = (x - cx) / rx, (y - cy) / ry
        dx = round(dx / facet) * facet
        dy = round(dy / facet) * facet
        dz = math.sqrt(max(0.05, 1.0 - dx * dx - dy * dy))
        n = math.sqrt(dx * dx + dy * dy + dz * dz)
        lit = (dx * ROCK_LIGHT[0] + dy * ROCK_LIGHT[1] + dz * ROCK_LIGHT[2]) / n
        return max(0, min(4, int(lit * 4.6 + 0.6)))
    return tone


def rock_model(facet=ROCK_FACET):
    """A boulder of three chiselled lumps with a few dark cracks."""
    parts = []
    for cx, cy, rx, ry in ROCK_LUMPS:
        stone = Material(pal.STONE, _lump_tone(cx, cy, rx, ry, facet), rim_light=4)
        parts.append(Part(ellipse(cx, cy, rx, ry), stone, edge=pal.STONE[0]))
    crack = Material(pal.STONE, lambda x, y: 0)
    for x0, y0, x1, y1 in ROCK_CRACKS:
        parts.append(Part(capsule(x0, y0, x1, y1, 0.55), crack))
    return Model(parts, pal.OUTLINE, light=TOP_LEFT)


def rock(size=SIZE):
    scale = size / SIZE
    model = rock_model(ROCK_FACET / math.sqrt(scale))
    if scale >= 1.5:
        # Finer cracks and chips for the large picture, each with a lit lip below it.
        crack = Material(pal.STONE, lambda x, y: 0)
        lip = Material(pal.STONE, lambda x, y: 4)
        for x0, y0, x1, y1 in ROCK_DETAIL_CRACKS:
            model.parts.append(Part(capsule(x0, y0 + 0.5, x1, y1 + 0.5, 0.25), lip,
                                    keep=True, min_scale=1.5))
            model.parts.append(Part(capsule(x0, y0, x1, y1, 0.25), crack, keep=True,
                                    min_scale=1.5))
    art = render(model, size, scale=scale)
    image = Image(size, size)
    half = size / 2
    _shadow(image, half + 1.0 * scale, half + 10.5 * scale, 12.5 * scale, 3.0 * scale)
    return _over(image, art)


# Smoke puff: a cluster of round billows (x, y, radius), biggest at the back.
PUFF_BILLOWS = [(-5.2, 2.4, 6.2), (5.4, 2.8, 6.0), (0.0, -3.6, 7.4), (-6.8, -3.8, 4.4),
                (6.4, -4.6, 4.8), (0.4, 5.0, 6.0)]
PUFF_WOBBLE = 0.9  # how far the billows swell and shrink between frames


def _ball_tone(cx, cy, r, light=(-0.5, -0.62, 0.6)):
    """A billow lit as a ball from the top left: four bands around a round highlight."""
    def tone(x, y):
        dx, dy = (x - cx) / r, (y - cy) / r
        dz = math.sqrt(max(0.0, 1.0 - dx * dx - dy * dy))
        lit = dx * light[0] + dy * light[1] + dz * light[2]
        if lit > 0.78:
            return 3
        if lit > 0.42:
            return 2
        if lit > 0.0:
            return 1
        return 0
    return tone


def smoke_puff(frame=0):
    parts = []
    # Lower billows are nearer the viewer's eye line, so they are painted last.
    for k, (cx, cy, r) in sorted(enumerate(PUFF_BILLOWS), key=lambda e: e[1][1]):
        grow = PUFF_WOBBLE * math.sin((frame + k * 0.7) * 2 * math.pi / 3)
        rr = r + grow
        parts.append(Part(ellipse(cx, cy, rr), Material(pal.SMOKE, _ball_tone(cx, cy, rr))))
    model = Model(parts, pal.SMOKE_OUTLINE, light=TOP_LEFT)
    return render(model, SIZE, clean=False)
