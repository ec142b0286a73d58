"""The crash explosion: eight 96 x 96 frames, flash, fireball, smoke, fade.

The fireball is a seeded cluster of round billows. Each frame gives it a size and a heat; a
pixel's colour comes from how hot the frame is, how near the centre it lies and how its billow
faces the light, read off one ramp that runs from cold ash to white fire. In the fade the
billows shrink at their own rates and a hole opens in the middle, so the smoke breaks up into
drifting puffs while every pixel stays fully opaque or fully clear.
"""
import math
import random

import sprite_palette as pal
from sprite_raster import Material, Model, Part, ellipse, minus, polygon, render

SIZE = 96
GROW = SIZE / 64  # the timeline below is laid out for 64 pixels
FRAMES = 8
SEED = 1983
BILLOWS = 11

# Per frame: (fireball radius, heat 0..1, fade 0..1, flash star radius, spark distance)
TIMELINE = [
    (7.0, 1.00, 0.00, 17.0, 0.0),
    (13.0, 1.00, 0.00, 27.0, 12.0),
    (18.0, 0.72, 0.00, 0.0, 20.0),
    (21.0, 0.56, 0.00, 0.0, 26.0),
    (23.5, 0.44, 0.00, 0.0, 30.0),
    (25.0, 0.30, 0.15, 0.0, 0.0),
    (26.5, 0.08, 0.45, 0.0, 0.0),
    (27.5, 0.00, 0.75, 0.0, 0.0),
]

# Cold to hot: ash greys, then the fire ramp up to white.
HEAT_RAMP = pal.ASH + pal.FIRE
MIN_BILLOW = 1.6  # a billow shrunk below this radius has blown away
HOLE_FROM_FADE = 0.5  # the smoke opens in the middle once the fade is this far along


def _billow_layout(rng):
    """Billow centres as fractions of the fireball radius, with their relative sizes."""
    billows = [(0.0, 0.0, 0.62)]
    for k in range(BILLOWS - 1):
        a = 2 * math.pi * k / (BILLOWS - 1) + rng.uniform(-0.25, 0.25)
        d = rng.uniform(0.38, 0.6)
        billows.append((d * math.cos(a), d * math.sin(a), rng.uniform(0.34, 0.48)))
    return billows


def _heat_tone(cx, cy, r, radius, heat):
    """Ramp index at a point of a billow: hotter at the heart and on faces toward the light."""
    top = len(HEAT_RAMP) - 1
    ash = len(pal.ASH)

    def tone(x, y):
        dx, dy = (x - cx) / r, (y - cy) / r
        dz = math.sqrt(max(0.0, 1.0 - dx * dx - dy * dy))
        lit = 0.5 + 0.5 * (-0.5 * dx - 0.6 * dy + 0.62 * dz)
        core = 1.0 - min(1.0, math.hypot(x, y) / radius)
        if heat <= 0.0:
            return min(ash - 1, int(lit * ash * 0.999))
        warmth = heat * (0.45 + core + 0.5 * lit) + 0.1 * lit - 0.15
        if warmth < 0.2:
            return min(ash - 1, int(lit * ash * 0.999))
        return max(ash, min(top, ash + int(warmth * (top - ash + 1))))
    return tone


def _star(radius, points=8, inner=0.42, twist=0.0):
    pts = []
    for k in range(points * 2):
        a = math.pi * k / points + twist
        r = radius if k % 2 == 0 else radius * inner
        pts.append((r * math.cos(a), r * math.sin(a)))
    return polygon(pts)


def _sparks(rng, distance):
    """Short bright streaks flying out from the heart."""
    shapes = []
    for k in range(9):
        a = 2 * math.pi * k / 9 + rng.uniform(-0.2, 0.2)
        d = distance * rng.uniform(0.85, 1.1)
        x, y = d * math.cos(a), d * math.sin(a)
        shapes.append(ellipse(x, y, 1.3 * GROW))
    return shapes


def frame(index):
    rng = random.Random(SEED)
    layout = _billow_layout(rng)
    wobble = random.Random(SEED + index)
    radius, heat, fade, flash, spark = TIMELINE[index]
    radius, flash, spark = radius * GROW, flash * GROW, spark * GROW
    parts = []
    if flash > 0:
        ring = Material(pal.FIRE, lambda x, y: 4, rim_dark=3)
        parts.append(Part(_star(flash, twist=0.2 * index), ring, keep=True))
    shrink = random.Random(SEED + 99)
    hole = radius * 0.6 * max(0.0, fade - HOLE_FROM_FADE) / (1.0 - HOLE_FROM_FADE)
    for bx, by, br in layout:
        cx = bx * radius + wobble.uniform(-0.8, 0.8) * GROW
        cy = by * radius + (wobble.uniform(-0.8, 0.8) - index * 0.6) * GROW  # smoke drifts up
        r = br * radius * (1.0 - fade * shrink.uniform(0.5, 1.25))
        if r < MIN_BILLOW:
            continue
        shape = ellipse(cx, cy, r)
        if hole > 0:
            shape = minus(shape, ellipse(0, -index * 0.6 * GROW, hole))
        parts.append(Part(shape, Material(HEAT_RAMP, _heat_tone(cx, cy, r, radius, heat))))
    if flash > 0:
        core = Material(pal.FIRE, lambda x, y: 5 if math.hypot(x, y) < flash * 0.3 else 4)
        parts.append(Part(ellipse(0, 0, max(4.0, flash * 0.45)), core))
    if spark > 0:
        spark_mat = Material(pal.FIRE, lambda x, y: 4 if heat > 0.8 else 3)
        for s in _sparks(random.Random(SEED + 7), spark):
            parts.append(Part(s, spark_mat, keep=True))
    outline = pal.FIRE[0] if heat > 0.3 else pal.OUTLINE
    return render(Model(parts, outline, light=(-0.6, -0.8)), SIZE)


def frames():
    return [frame(k) for k in range(FRAMES)]
