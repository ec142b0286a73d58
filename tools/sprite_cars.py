"""The player's racer and the red pursuit car as shape models, and their turn frames.

Both cars point up at angle 0. The turn frames are the same model rendered turned clockwise
(right) or counter-clockwise (left) by whole multiples of 30 degrees, so every frame is clean
pixel art at the sprite's own resolution. The 90 degree frame is an exact pixel rotation of
the resting sprite, so it matches what the engine shows once the turn has ended.
"""
import math

import sprite_palette as pal
from sprite_raster import (Material, Model, Part, capsule, ellipse, mirrored, polygon,
                           render, rotate_quarter_cw, rrect, union)

TURN_STEP_DEGREES = 30
RIGHT_FRAMES = 5   # 30 .. 150 degrees clockwise
LEFT_FRAMES = 2    # 30 .. 60 degrees counter-clockwise
TREAD_PITCH = 3    # model units from one tyre tread to the next


def _across(bands):
    """Tone by distance from the car's centre line: [(max |x|, tone), ...], nearest first."""
    def tone(x, y):
        for limit, value in bands:
            if abs(x) <= limit:
                return value
        return bands[-1][1]
    return tone


def _tread(x, y):
    """Light tread bars across a tyre."""
    return 2 if math.floor(y) % TREAD_PITCH == 0 else 1


def player_model():
    """An open-wheel blue and white racer: big tyres, narrow nose, cockpit with helmet."""
    blue_body = Material(pal.BLUE, _across([(1.6, 3), (4.0, 2), (99, 1)]), rim_light=3,
                         rim_dark=0)
    white = Material(pal.WHITE, _across([(0.8, 3), (99, 2)]), rim_dark=1)
    tyre = Material(pal.TYRE, _tread, rim_dark=0)
    strut = Material(pal.TYRE, lambda x, y: 0)
    cockpit = Material(pal.DARK_GLASS, lambda x, y: 0 if y > -0.5 else 1)
    helmet = Material(pal.YELLOW, lambda x, y: 3 if (x < 0.2 and y < -0.6) else 2, rim_dark=1)
    visor = Material(pal.GLASS, lambda x, y: 2)
    wing = Material(pal.BLUE, lambda x, y: 2, rim_light=3, rim_dark=0)
    plate = Material(pal.WHITE, lambda x, y: 2, rim_dark=1)

    parts = [
        # Suspension arms first so the tyres and body cover their ends.
        Part(mirrored(capsule(3.0, -7.2, 8.5, -7.2, 0.8)), strut),
        Part(mirrored(capsule(3.0, 6.8, 8.5, 6.8, 0.8)), strut),
        Part(mirrored(rrect(6.6, -10.6, 10.4, -3.8, 1.4)), tyre),
        Part(mirrored(rrect(6.8, 3.0, 11.4, 10.8, 1.6)), tyre),
        # Rear wing behind the engine cover.
        Part(rrect(-7.4, 10.4, 7.4, 13.2, 1.0), wing),
        Part(mirrored(rrect(6.0, 9.8, 7.8, 13.6, 0.6)), plate),
        # Body: pointed nose, widening to the side pods, tapering to the gearbox.
        Part(polygon([(-1.8, -14.2), (1.8, -14.2), (3.2, -10.0), (4.4, -4.6), (6.6, -2.6),
                      (6.6, 7.2), (4.8, 10.8), (-4.8, 10.8), (-6.6, 7.2), (-6.6, -2.6),
                      (-4.4, -4.6), (-3.2, -10.0)]), blue_body),
        # Front wing across the nose tip.
        Part(rrect(-6.2, -13.4, 6.2, -11.2, 1.0), plate),
        # White racing stripe over the nose and the engine cover.
        Part(union(rrect(-1.3, -12.8, 1.3, -4.6, 0.6), rrect(-1.3, 3.6, 1.3, 10.2, 0.6)), white),
        # Cockpit opening, driver's helmet and visor.
        Part(rrect(-2.9, -4.8, 2.9, 3.4, 2.0), cockpit),
        Part(ellipse(0.0, -0.6, 2.1, 2.3), helmet),
        Part(rrect(-1.4, -2.9, 1.4, -1.9, 0.4), visor, keep=True),
    ]
    return Model(parts, pal.OUTLINE)


def red_model():
    """A wide muscle car built to ram: closed body, black hood stripe, tinted windows, side
    pipes, big rear spoiler and slanted lamps that glare like eyes."""
    body = Material(pal.RED, _across([(2.6, 3), (6.0, 2), (99, 1)]), rim_light=3, rim_dark=0)
    roof = Material(pal.RED, _across([(3.2, 2), (99, 1)]), rim_light=3, rim_dark=0)
    glass = Material(pal.DARK_GLASS, lambda x, y: 1, rim_light=2)
    tyre = Material(pal.TYRE, lambda x, y: 1, rim_dark=0)
    stripe = Material(pal.DARK_GLASS, lambda x, y: 0)
    pipe = Material(pal.STEEL, lambda x, y: 3 if abs(x) < 8.6 else 2)
    spoiler = Material(pal.DARK_GLASS, lambda x, y: 1, rim_light=2)
    lamp = Material(pal.YELLOW, lambda x, y: 3 if abs(x) < 5.0 else 2)
    bumper = Material(pal.STEEL, lambda x, y: 2, rim_light=3, rim_dark=0)

    parts = [
        # Fat tyres standing out at the corners, chrome side pipes between them.
        Part(mirrored(rrect(6.6, -10.2, 10.0, -4.6, 1.3)), tyre),
        Part(mirrored(rrect(6.6, 3.6, 10.2, 9.8, 1.3)), tyre),
        Part(mirrored(rrect(7.6, -3.6, 9.4, 2.8, 0.9)), pipe),
        # Body, broad and square-shouldered, with a wedge nose.
        Part(polygon([(-5.6, -13.0), (5.6, -13.0), (8.0, -10.8), (8.2, 10.6), (6.6, 12.6),
                      (-6.6, 12.6), (-8.2, 10.6), (-8.0, -10.8)]), body),
        # Black stripe down the hood.
        Part(rrect(-1.7, -12.6, 1.7, -6.0, 0.2), stripe),
        # Windscreen, roof, rear window.
        Part(polygon([(-6.6, -6.2), (6.6, -6.2), (5.4, -1.2), (-5.4, -1.2)]), glass),
        Part(rrect(-5.2, -1.2, 5.2, 5.0, 1.0), roof),
        Part(polygon([(-5.4, 5.0), (5.4, 5.0), (6.0, 7.8), (-6.0, 7.8)]), glass),
        # Rear spoiler, wider than the roof.
        Part(rrect(-7.4, 10.2, 7.4, 12.8, 0.8), spoiler),
        # Slanted headlamps and the front bumper.
        Part(mirrored(polygon([(3.2, -12.8), (7.4, -11.0), (7.0, -9.2), (3.2, -11.0)])), lamp,
             keep=True),
        Part(rrect(-4.4, -14.2, 4.4, -12.6, 0.6), bumper),
    ]
    # Fine detail for the large banner picture only.
    seam = Material(pal.RED, lambda x, y: 0)
    shine = Material(pal.DARK_GLASS, lambda x, y: 3)
    slot = Material(pal.TYRE, lambda x, y: 0)
    tread = Material(pal.TYRE, lambda x, y: 2)
    glint = Material(pal.YELLOW, lambda x, y: 3 if y < -11.0 else 2)
    white = Material(pal.WHITE, lambda x, y: 3)
    for x0, y0, x1, y1, r, mat in [
            (6.4, -1.2, 8.0, -1.2, 0.3, seam), (6.4, 5.4, 8.0, 5.4, 0.3, seam),
            (-4.2, -5.4, -2.6, -2.2, 0.35, shine), (-2.4, -5.4, -1.6, -4.0, 0.35, shine),
            (-2.6, -13.4, 2.6, -13.4, 0.3, slot),
            (7.4, -9.2, 9.4, -9.2, 0.3, tread), (7.4, -7.4, 9.4, -7.4, 0.3, tread),
            (7.4, -5.6, 9.4, -5.6, 0.3, tread), (7.4, 4.8, 9.6, 4.8, 0.3, tread),
            (7.4, 6.7, 9.6, 6.7, 0.3, tread), (7.4, 8.6, 9.6, 8.6, 0.3, tread),
            (-3.8, 11.5, 3.8, 11.5, 0.3, seam)]:
        shape = capsule(x0, y0, x1, y1, r)
        if x0 > 0:
            shape = mirrored(shape)
        parts.append(Part(shape, mat, keep=True, min_scale=1.5))
    parts.append(Part(mirrored(ellipse(5.0, -11.2, 0.6)), white, keep=True, min_scale=1.5))
    parts.append(Part(mirrored(polygon([(3.6, -12.4), (5.2, -11.6), (5.2, -11.0), (3.6, -11.5)])),
                      glint, keep=True, min_scale=1.5))
    return Model(parts, pal.OUTLINE_RED)


def turn_frames(model, size=32, scale=1.0):
    """The resting sprite and its turn frames: {'': up, 'right1'..'right5', 'left1', 'left2'}."""
    resting = render(model, size, 0.0, scale)
    frames = {"": resting}
    quarter = rotate_quarter_cw(resting)
    for k in range(1, RIGHT_FRAMES + 1):
        angle = k * TURN_STEP_DEGREES
        frames[f"right{k}"] = quarter if angle == 90 else render(model, size, angle, scale)
    for k in range(1, LEFT_FRAMES + 1):
        frames[f"left{k}"] = render(model, size, -k * TURN_STEP_DEGREES, scale)
    return frames
