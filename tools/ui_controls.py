"""Touch controls and icon buttons: control pad, joystick, smoke button, gear, speaker, close.

Everything is drawn at half size and enlarged 2x, so the controls share the chunky pixel grid of
the rest of the interface. Button bodies are translucent so the maze stays visible beneath them.
"""
import math

import font
import ui_palette as P
from pngio import Image
from ui_draw import (Mask, capsule, disc, paint, polygon, rgba, rrect, shape, sphere_shade,
                     upscale)

ART_SCALE = 2

PAD_SIZE = 48             # art pixels; 96 on screen
PAD_CORNER = 10
JOY_BASE_SIZE = 110
JOY_KNOB_SIZE = 50
SMOKE_SIZE = 75
ICON_SIZE = 40
CLOSE_SIZE = 32
GEAR_TEETH = 8
GEAR_TOOTH_HALF_WIDTH = 2.6
GEAR_ROOT, GEAR_TIP = 7.0, 12.5

GLASS = rgba(P.NAVY, P.GLASS_ALPHA)
GLASS_PRESSED = rgba(P.BLUE, P.GLASS_PRESSED_ALPHA)
OUTLINE = rgba(P.INK, 220)


def _bevelled_body(img, body, fill, light, dark, pressed):
    """Paints a flat body with a light rim on top and a dark one below (swapped when pressed)."""
    paint(img, body.outline(1), OUTLINE)
    paint(img, body, fill)
    top, bottom = (dark, light) if pressed else (light, dark)
    inner = body.shrunk(1)
    paint(img, body.minus(inner).intersect(_upper_half(body)), top)
    paint(img, body.minus(inner).minus(_upper_half(body)), bottom)
    paint(img, inner.top_edge(1), top)


def _upper_half(mask):
    half = Mask(mask.width, mask.height)
    x0, y0, x1, y1 = mask.bounds()
    mid = (y0 + y1) / 2
    for x, y in mask.pixels():
        if y <= mid:
            half.put(x, y)
    return half


def _glyph_shaded(img, mask, top, body, low, dy=0):
    """A solid icon shape: outline, a drop shadow, light top rows and a darker lower rim."""
    moved = mask.shifted(0, dy)
    paint(img, moved.shifted(0, 1).grown(1).minus(moved.grown(1)), rgba(P.INK, 140))
    paint(img, moved.outline(1), P.INK)
    paint(img, moved, body)
    paint(img, moved.bottom_edge(2), low)
    paint(img, moved.top_edge(1), top)


def _arrow_up(size):
    c = size / 2
    return shape(size, size, polygon([
        (c, 9), (c + 14, 23), (c + 6, 23), (c + 6, 38), (c - 6, 38), (c - 6, 23), (c - 14, 23)]))


def pad_button(turns, pressed):
    """A direction button; turns = clockwise quarter turns of the up arrow."""
    img = Image(PAD_SIZE, PAD_SIZE)
    body = shape(PAD_SIZE, PAD_SIZE, rrect(2, 2, PAD_SIZE - 4, PAD_SIZE - 4, PAD_CORNER))
    _bevelled_body(img, body, GLASS_PRESSED if pressed else GLASS,
                   rgba(P.SILVER, 170), rgba(P.INK, 150), pressed)
    arrow = _arrow_up(PAD_SIZE).rotated90(turns)
    if pressed:
        _glyph_shaded(img, arrow, P.YELLOW_LIGHT, P.YELLOW, P.GOLD, dy=1)
    else:
        _glyph_shaded(img, arrow, P.WHITE, P.SILVER, P.STEEL)
    return upscale(img, ART_SCALE)


def joystick_base():
    size = JOY_BASE_SIZE
    c = size / 2
    img = Image(size, size)
    outer = shape(size, size, disc(c, c, c - 1))
    rim = outer.minus(shape(size, size, disc(c, c, c - 8)))
    well = outer.minus(rim)
    paint(img, outer.outline(1), OUTLINE)
    paint(img, well, rgba(P.NAVY, 105))

    def rim_colour(x, y):
        # Lit from the upper left: the rim brightens toward it and darkens away from it.
        light = -((x + 0.5 - c) + (y + 0.5 - c)) / (c * 1.42)
        if light > 0.45:
            return rgba(P.SILVER, 215)
        if light > -0.1:
            return rgba(P.STEEL, 205)
        if light > -0.6:
            return rgba(P.NAVY_LIGHT, 205)
        return rgba(P.NAVY_MID, 215)
    paint(img, rim, rim_colour)
    paint(img, well.outline(1).intersect(rim), rgba(P.INK, 170))
    groove = shape(size, size, disc(c, c, 22)).minus(shape(size, size, disc(c, c, 20)))
    paint(img, groove, rgba(P.NAVY_LIGHT, 120))
    chevron = shape(size, size, polygon([(c, 12), (c + 7, 20), (c - 7, 20)]))
    for turn in range(4):
        paint(img, chevron.rotated90(turn), rgba(P.WHITE, 190))
    return upscale(img, ART_SCALE)


def joystick_knob():
    size = JOY_KNOB_SIZE
    c = size / 2
    img = Image(size, size)
    ball = shape(size, size, disc(c, c, c - 2))
    paint(img, ball.shifted(0, 1).outline(1).minus(ball.outline(1)), rgba(P.INK, 120))
    paint(img, ball.outline(1), P.INK)
    # The player's blue, never the red cars' red.
    stops = [P.CYAN_LIGHT, P.CYAN, P.BLUE, P.BLUE_DARK, P.NAVY]
    paint(img, ball, sphere_shade(c, c, c - 2, stops))
    paint(img, shape(size, size, disc(c - 8, c - 9, 4)), P.WHITE)
    paint(img, shape(size, size, disc(c - 2, c - 12, 1.6)), P.WHITE)
    return upscale(img, ART_SCALE)


def _cloud(size, cx, cy, s):
    puffs = [(-9, 3, 7), (0, -3, 9), (9, 2, 7.5), (4, 6, 7), (-4, 6, 7)]
    return shape(size, size, *[disc(cx + dx * s, cy + dy * s, r * s) for dx, dy, r in puffs])


def smoke_button(pressed):
    size = SMOKE_SIZE
    c = size / 2
    img = Image(size, size)
    body = shape(size, size, disc(c, c, c - 2))
    fill = rgba((150, 96, 210), 190) if pressed else rgba((96, 70, 160), 150)
    _bevelled_body(img, body, fill, rgba(P.SILVER, 170), rgba(P.INK, 150), pressed)
    dy = 1 if pressed else 0
    cloud = _cloud(size, c, c - 6 + dy, 1.25 if pressed else 1.15)
    paint(img, cloud.shifted(1, 2).grown(1).minus(cloud.grown(1)), rgba(P.INK, 120))
    paint(img, cloud.outline(1), P.INK)
    paint(img, cloud, P.SMOKE_LIGHT)
    paint(img, cloud.minus(cloud.shifted(2, 3)), P.WHITE)
    paint(img, cloud.minus(cloud.shifted(-1, -3)), P.SMOKE)
    paint(img, cloud.bottom_edge(1), P.SMOKE_DARK)
    label = "SMOKE"
    tx = int(c - font.text_width(label) / 2)
    ty = int(c + 12 + dy)
    font.draw_text_outlined(img, tx, ty, label, P.YELLOW if pressed else P.WHITE, P.INK)
    return upscale(img, ART_SCALE)


def _badge(img, fill, size=ICON_SIZE, rim=rgba(P.STEEL, 200)):
    c = size / 2
    body = shape(size, size, disc(c, c, c - 1.5))
    _bevelled_body(img, body, fill, rim, rgba(P.INK, 170), False)


def settings_icon():
    size = ICON_SIZE
    c = size / 2
    img = Image(size, size)
    _badge(img, rgba(P.NAVY, 200))
    teeth = []
    for k in range(GEAR_TEETH):
        a = (k + 0.5) * 2 * math.pi / GEAR_TEETH
        dx, dy = math.cos(a), math.sin(a)
        px, py = -dy * GEAR_TOOTH_HALF_WIDTH, dx * GEAR_TOOTH_HALF_WIDTH
        # Each tooth tapers a little toward its tip.
        teeth.append(polygon([
            (c + dx * GEAR_ROOT + px, c + dy * GEAR_ROOT + py),
            (c + dx * GEAR_TIP + px * 0.8, c + dy * GEAR_TIP + py * 0.8),
            (c + dx * GEAR_TIP - px * 0.8, c + dy * GEAR_TIP - py * 0.8),
            (c + dx * GEAR_ROOT - px, c + dy * GEAR_ROOT - py)]))
    gear = shape(size, size, disc(c, c, 9.5), *teeth).minus(shape(size, size, disc(c, c, 4)))
    _glyph_shaded(img, gear, P.WHITE, P.SILVER, P.STEEL)
    return upscale(img, ART_SCALE)


def _speaker(size):
    cone = polygon([(14, 15), (22, 8), (22, 32), (14, 25)])
    return shape(size, size, rrect(8, 15, 7, 10, 1), cone)


def _arc(size, cx, cy, r_in, r_out, half_angle):
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        a = abs(math.degrees(math.atan2(y - cy, x - cx)))
        return r_in <= d <= r_out and a <= half_angle
    return Mask.from_fn(size, size, inside)


def sound_icon(on):
    size = ICON_SIZE
    img = Image(size, size)
    _badge(img, rgba(P.NAVY, 200))
    if on:
        _glyph_shaded(img, _speaker(size), P.WHITE, P.SILVER, P.STEEL)
        waves = _arc(size, 21, 20, 4.5, 7.5, 48).union(_arc(size, 21, 20, 10, 13, 46))
        _glyph_shaded(img, waves, P.GREEN_LIGHT, P.GREEN, P.GREEN_DARK)
    else:
        speaker = _speaker(size).shifted(-2, 0)
        _glyph_shaded(img, speaker, P.SILVER, P.STEEL, P.NAVY_LIGHT)
        cross = shape(size, size, capsule(25, 15, 32, 25, 2.2), capsule(25, 25, 32, 15, 2.2))
        _glyph_shaded(img, cross, (255, 150, 150), P.RED, P.RED_DARK)
    return upscale(img, ART_SCALE)


def close_button():
    size = CLOSE_SIZE
    c = size / 2
    img = Image(size, size)
    _badge(img, rgba(P.RED, 240), size, rgba((255, 150, 150), 255))
    cross = shape(size, size, capsule(c - 6, c - 6, c + 6, c + 6, 2.4),
                  capsule(c - 6, c + 6, c + 6, c - 6, 2.4))
    _glyph_shaded(img, cross, P.WHITE, P.WHITE, P.SILVER)
    return upscale(img, ART_SCALE)


def pictures():
    """(path under assets/, image) for every control picture."""
    out = []
    for name, turns in (("Up", 0), ("Right", 1), ("Down", 2), ("Left", 3)):
        out.append((f"UI/Pad{name}.png", pad_button(turns, False)))
        out.append((f"UI/Pad{name}_pressed.png", pad_button(turns, True)))
    out += [
        ("UI/JoystickBase.png", joystick_base()),
        ("UI/JoystickKnob.png", joystick_knob()),
        ("UI/SmokeButton.png", smoke_button(False)),
        ("UI/SmokeButton_pressed.png", smoke_button(True)),
        ("UI/Settings.png", settings_icon()),
        ("UI/SoundOn.png", sound_icon(True)),
        ("UI/SoundOff.png", sound_icon(False)),
        ("UI/Close.png", close_button()),
    ]
    return out
