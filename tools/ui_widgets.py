"""Menu and HUD widgets: fuel gauge, panels, buttons, toggles, slider, progress bar, radar frame.

The stretchable pieces are 9-slice pictures: NINE_SLICE gives each one's border in screen pixels
(left, top, right, bottom); everything between the borders is uniform along the stretched axis,
so the game can stretch them with nearest sampling without seams. Plain bars (FuelBar,
ProgressFill) are white so the game can tint them; every column of them is the same.
"""
import ui_palette as P
from pngio import Image
from ui_draw import paint, polygon, rect, replace, rgba, rrect, shape, upscale

ART_SCALE = 2

NINE_SLICE = {
    "UI/Panel.png": (16, 16, 16, 16),
    "UI/Button.png": (16, 16, 16, 16),
    "UI/Button_pressed.png": (16, 16, 16, 16),
    "UI/RadarFrame.png": (16, 16, 16, 16),
    "UI/ProgressFrame.png": (12, 12, 12, 12),
    "UI/SliderTrack.png": (8, 6, 8, 6),
}

FUEL_GAUGE_WIDTH = 240        # layout units: one per unit of fuel in a full tank
FUEL_RED_LEVEL = 48           # the gauge turns red at or below this much fuel
FUEL_FRAME_SIZE = (260, 36)
FUEL_INNER_HEIGHT = 24


def _rows_bar(width, height, shades):
    """A white bar whose rows take the grey levels in `shades` ((first_row, level), ...)."""
    img = Image(width, height)
    for y in range(height):
        level = 255
        for first, value in shades:
            if y >= first:
                level = value
        for x in range(width):
            img.set(x, y, (level, level, level, 255))
    return img


def fuel_bar():
    return _rows_bar(16, 24, [(0, 255), (3, 232), (19, 206), (22, 184)])


def progress_fill():
    return _rows_bar(16, 16, [(0, 255), (2, 234), (12, 206), (14, 184)])


def fuel_frame():
    aw, ah = FUEL_FRAME_SIZE[0] // ART_SCALE, FUEL_FRAME_SIZE[1] // ART_SCALE
    inner_w, inner_h = FUEL_GAUGE_WIDTH // ART_SCALE, FUEL_INNER_HEIGHT // ART_SCALE
    ix, iy = (aw - inner_w) // 2, (ah - inner_h) // 2
    img = Image(aw, ah)
    body = shape(aw, ah, rrect(1, 1, aw - 2, ah - 2, 4))
    window = shape(aw, ah, rect(ix, iy, inner_w, inner_h))
    metal = body.minus(window)
    paint(img, body.outline(1), P.INK)
    paint(img, metal, P.STEEL)
    paint(img, metal.top_edge(1), P.SILVER)
    paint(img, metal.bottom_edge(1), P.NAVY_LIGHT)
    paint(img, window.outline(1), P.INK)
    paint(img, window.outline(1).intersect(window.shifted(0, -1).outline(1)).minus(window), P.INK)
    # Ticks every quarter of the tank, and a red one where the gauge starts to warn.
    for quarter in range(1, 4):
        x = ix + quarter * inner_w // 4
        paint(img, shape(aw, ah, rect(x, iy + inner_h + 1, 1, 1)), P.NAVY)
        paint(img, shape(aw, ah, rect(x, iy - 2, 1, 1)), P.NAVY)
    red_x = ix + FUEL_RED_LEVEL // ART_SCALE
    paint(img, shape(aw, ah, rect(red_x, iy + inner_h + 1, 1, 2)), P.RED)
    paint(img, shape(aw, ah, rect(red_x, iy - 3, 1, 2)), P.RED)
    # The gauge's end caps: a dark cell at the empty end, a bright one at the full end.
    paint(img, shape(aw, ah, rect(2, iy + 2, 2, inner_h - 4)), P.RED_DARK)
    paint(img, shape(aw, ah, rect(aw - 4, iy + 2, 2, inner_h - 4)), P.GREEN)
    return upscale(img, ART_SCALE)


def _rounded_frame(size, corner, outline, rim_light, rim_dark, fill, rim_width=2):
    img = Image(size, size)
    outer = shape(size, size, rrect(0, 0, size, size, corner))
    body = outer.shrunk(1)
    paint(img, outer.minus(body), outline)
    inner = body.shrunk(rim_width)
    rim = body.minus(inner)
    # Lit from the upper left: the top and left rims are light, the others dark.
    lit = rim.intersect(body.top_edge(rim_width).union(body.left_edge(rim_width)))
    paint(img, lit, rim_light)
    paint(img, rim.minus(lit), rim_dark)
    if fill is not None:
        replace(img, inner, fill)
    paint(img, inner.outline(1).intersect(rim), outline)
    return img, inner


def _band(size, top, bottom):
    return shape(size, size, rect(0, top, size, bottom - top))


def panel():
    img, inner = _rounded_frame(24, 6, P.INK, P.NAVY_LIGHT, P.NAVY_MID, rgba(P.NIGHT, 255))
    paint(img, inner.top_edge(1), rgba(P.NAVY_MID, 255))
    return upscale(img, ART_SCALE)


def radar_frame():
    img, inner = _rounded_frame(24, 5, P.INK, P.STEEL, P.NAVY_LIGHT, rgba((8, 24, 34), 226))
    paint(img, inner.outline(1).intersect(inner.grown(1)).minus(inner), P.INK)
    paint(img, inner.top_edge(1).union(inner.bottom_edge(1)), rgba((40, 150, 140), 200))
    for x, y in ((3, 3), (20, 3), (3, 20), (20, 20)):
        img.set(x, y, P.SILVER)
    return upscale(img, ART_SCALE)


def button(pressed):
    size = 24
    img = Image(size, size)
    outer = shape(size, size, rrect(0, 0, size, size, 6))
    paint(img, outer, P.INK)
    base = outer.shrunk(1)
    # The unpressed face stands on a darker base; pressed, the face sinks onto it.
    paint(img, base, P.BLUE_DARK)
    face = base.minus(_band(size, 0, 2)) if pressed else base.minus(_band(size, size - 3, size))
    top_band = _band(size, 0, 8)
    bottom_band = _band(size, 16, size)
    paint(img, face, P.BLUE)
    if pressed:
        paint(img, face.intersect(top_band).top_edge(2), (20, 70, 190))
        paint(img, face.intersect(bottom_band).bottom_edge(1), (90, 160, 250))
    else:
        paint(img, face.intersect(top_band).top_edge(3), (100, 170, 255))
        paint(img, face.intersect(top_band).top_edge(1), P.CYAN_LIGHT)
        paint(img, face.intersect(bottom_band).bottom_edge(2), (28, 84, 200))
    return upscale(img, ART_SCALE)


def _check_mark(size):
    return shape(size, size, polygon([(7, 16), (11, 12), (14, 16), (23, 6), (27, 10), (14, 23)]))


def toggle(on):
    size = 32
    img = Image(size, size)
    box = shape(size, size, rrect(3, 3, 26, 26, 5))
    paint(img, box.outline(1), P.INK)
    rim_light = P.GREEN_LIGHT if on else P.STEEL
    rim_dark = P.GREEN_DARK if on else P.NAVY_MID
    inner = box.shrunk(2)
    rim = box.minus(inner)
    upper = shape(size, size, rect(0, 0, size, size // 2))
    paint(img, rim.intersect(upper), rim_light)
    paint(img, rim.minus(upper), rim_dark)
    paint(img, inner, P.NIGHT)
    paint(img, inner.top_edge(2), P.INK)
    if on:
        check = _check_mark(size)
        paint(img, check.shifted(1, 1).grown(1).minus(check.grown(1)), rgba(P.INK, 150))
        paint(img, check.outline(1), P.INK)
        paint(img, check, P.GREEN_LIGHT)
        paint(img, check.bottom_edge(2), P.GREEN)
    return upscale(img, ART_SCALE)


def slider_track():
    w, h = 16, 8
    img = Image(w, h)
    groove = shape(w, h, rrect(0, 0, w, h, 3))
    paint(img, groove, P.INK)
    inside = groove.shrunk(1)
    paint(img, inside, P.NIGHT)
    paint(img, inside.top_edge(1), (10, 8, 24))
    paint(img, inside.bottom_edge(1), P.NAVY_LIGHT)
    return upscale(img, ART_SCALE)


def slider_handle():
    """An upright gold thumb with grip ridges, lit from the upper left."""
    size = 20
    img = Image(size, size)
    thumb = shape(size, size, rrect(4, 1, 12, 18, 4))
    paint(img, thumb.shifted(1, 1).minus(thumb), rgba(P.INK, 150))
    paint(img, thumb.outline(1), P.INK)
    paint(img, thumb, P.YELLOW)
    paint(img, thumb.right_edge(2).union(thumb.bottom_edge(2)), P.GOLD)
    paint(img, thumb.bottom_edge(1), P.ORANGE)
    paint(img, thumb.top_edge(1).union(thumb.left_edge(1)), P.YELLOW_LIGHT)
    for y in (7, 10, 13):
        img.fill_rect(7, y - 1, 6, 1, (*P.ORANGE, 255))
        img.fill_rect(7, y, 6, 1, (*P.YELLOW_LIGHT, 255))
    return upscale(img, ART_SCALE)


def progress_frame():
    img, inner = _rounded_frame(16, 4, P.INK, P.SILVER, P.STEEL, None)
    return upscale(img, ART_SCALE)


def pictures():
    return [
        ("UI/FuelBar.png", fuel_bar()),
        ("UI/FuelFrame.png", fuel_frame()),
        ("UI/Panel.png", panel()),
        ("UI/Button.png", button(False)),
        ("UI/Button_pressed.png", button(True)),
        ("UI/ToggleOn.png", toggle(True)),
        ("UI/ToggleOff.png", toggle(False)),
        ("UI/SliderTrack.png", slider_track()),
        ("UI/SliderHandle.png", slider_handle()),
        ("UI/ProgressFrame.png", progress_frame()),
        ("UI/ProgressFill.png", progress_fill()),
        ("UI/RadarFrame.png", radar_frame()),
    ]
