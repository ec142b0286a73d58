"""Display text for the ads and the title: the project font with a gradient, outline and shadow."""
import font
import ui_palette as P
from ui_draw import Mask, paint

GOLD_RAMP = [P.WHITE, P.YELLOW_LIGHT, P.YELLOW, P.YELLOW, P.GOLD, P.ORANGE]
CYAN_RAMP = [P.WHITE, P.CYAN_LIGHT, P.CYAN, P.CYAN, (60, 168, 255), P.BLUE]
WHITE_RAMP = [P.WHITE, P.WHITE, P.SILVER]


def text_mask(text, scale, width, height, x, y):
    """The lit pixels of `text` placed at (x, y) on a width x height canvas."""
    glyphs = font.text_mask(text, scale)
    out = Mask(width, height)
    for gx, gy in glyphs.pixels():
        out.put(x + gx, y + gy)
    return out


def fancy_text(img, x, y, text, scale, ramp, outline=P.INK, thickness=1, shadow=1):
    """Draws `text` filled row by row from `ramp`, outlined, with a drop shadow below right."""
    mask = text_mask(text, scale, img.width, img.height, x, y)
    height = font.CAP_HEIGHT * scale
    lines = text.count("\n") + 1
    solid = mask.grown(thickness)
    if shadow:
        paint(img, solid.shifted(shadow, shadow).minus(solid), outline)
    paint(img, solid.minus(mask), outline)

    def colour(px, py):
        row = (py - y) % (font.LINE_HEIGHT * scale)
        return ramp[min(len(ramp) - 1, row * len(ramp) // height)]
    paint(img, mask, colour)
    return font.text_width(text, scale), lines * font.LINE_HEIGHT * scale


def centred_x(text, scale, centre):
    return int(centre - font.text_width(text, scale) / 2)
