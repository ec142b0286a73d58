"""The "FLAG RUNNER" logo: chunky slanted letters with a gradient face, a 3D extrusion, a dark
outline and a white sticker edge, beside a waving checkered flag.

Drawn on a 320 x 100 art canvas and enlarged 2x for the title; the ads reuse the art canvas.
"""
import math

import font
import ui_palette as P
from pngio import Image
from ui_draw import Mask, capsule, disc, paint, shape, upscale

ART_W, ART_H = 320, 100
ART_SCALE = 2

TOP_WORD, TOP_SCALE = "FLAG", 6
BOTTOM_WORD, BOTTOM_SCALE = "RUNNER", 4
LINE_GAP = 7
SLANT = 4                 # one pixel of lean per this many rows
EXTRUDE_DEPTH = 4
TEXT_LEFT = 80
TEXT_TOP = 5

FLAG_RAMP = [P.WHITE, P.YELLOW_LIGHT, P.YELLOW, P.YELLOW, P.GOLD, P.GOLD, P.ORANGE]
RUNNER_RAMP = [P.WHITE, P.CYAN_LIGHT, P.CYAN, P.CYAN, (60, 168, 255), P.BLUE, P.BLUE]
FLAG_DEPTH = [P.RED, P.RED_DARK, P.RED_DARK, P.MAROON]
RUNNER_DEPTH = [P.BLUE, P.BLUE_DARK, P.BLUE_DARK, P.NIGHT]

CLOTH_W, CLOTH_H = 54, 36
CHECK = 6


def _word_mask(word, scale, left, top, slant_origin):
    """The word's pixels on the art canvas, leaning right by one pixel per SLANT rows."""
    glyphs = font.text_mask(word, scale)
    out = Mask(ART_W, ART_H)
    for x, y in glyphs.pixels():
        lean = (slant_origin - (top + y)) // SLANT
        out.put(left + x + lean, top + y)
    return out


def _rows_colour(ramp, top, height):
    def colour(x, y):
        return ramp[max(0, min(len(ramp) - 1, (y - top) * len(ramp) // height))]
    return colour


def _draw_word(img, face, depth_ramp, face_ramp, top, height):
    depth = Mask(ART_W, ART_H)
    layers = []
    for k in range(1, EXTRUDE_DEPTH + 1):
        layer = face.shifted(k, k)
        layers.append(layer.minus(depth).minus(face))
        depth = depth.union(layer)
    for k, layer in enumerate(layers):
        paint(img, layer, depth_ramp[min(k, len(depth_ramp) - 1)])
    paint(img, face, _rows_colour(face_ramp, top, height))
    paint(img, face.top_edge(1), P.WHITE)
    # A shine line a third of the way down each stroke, as on a glossy arcade marquee.
    shine_y = top + height // 3
    for x, y in face.pixels():
        if y == shine_y and face.get(x, y - 1) and face.get(x, y + 1):
            img.set(x, y, P.WHITE)
    paint(img, face.bottom_edge(1).minus(face.top_edge(1)), depth_ramp[0])


def _checkered_flag(img, pole_x, pole_top, pole_bottom):
    """A cloth waving off the pole: each canvas pixel is mapped back onto the cloth's checks."""
    cloth = Mask(ART_W, ART_H)
    colours = {}
    x0, y0 = pole_x + 2, pole_top + 2
    for u in range(CLOTH_W):
        phase = u / CLOTH_W * 2.2 * math.pi
        offset = math.sin(phase) * 3.2 * (u / CLOTH_W + 0.2) + u / 10
        slope = math.cos(phase)
        height = CLOTH_H - u / 8
        for y in range(y0 - 4, y0 + CLOTH_H + 8):
            v = y + 0.5 - y0 - offset
            if not 0 <= v < height:
                continue
            x = x0 + u
            cloth.put(x, y)
            dark = ((u // CHECK) + int(v * CLOTH_H / height) // CHECK) % 2 == 1
            if dark:
                c = P.NAVY if slope > 0.3 else P.INK
            else:
                c = P.WHITE if slope > -0.3 else P.SILVER
            colours[(x, y)] = c
    pole = shape(ART_W, ART_H, capsule(pole_x, pole_top, pole_x - 3, pole_bottom, 1.6))
    knob = shape(ART_W, ART_H, disc(pole_x + 0.5, pole_top - 1, 3))
    everything = cloth.union(pole).union(knob)
    paint(img, everything.grown(2).minus(everything.grown(1)), P.WHITE)
    paint(img, everything.outline(1), P.INK)
    paint(img, pole, P.SILVER)
    paint(img, pole.minus(pole.shifted(1, 0)), P.STEEL)
    paint(img, cloth, lambda x, y: colours[(x, y)])
    paint(img, knob, P.GOLD)
    paint(img, shape(ART_W, ART_H, disc(pole_x - 0.5, pole_top - 2, 1.2)), P.YELLOW_LIGHT)


def _speed_lines(img, right, top, bottom):
    rows = list(range(top, bottom, 5))
    for i, y in enumerate(rows):
        length = 14 + (i * 7) % 16
        x_end = right - (i % 2) * 4
        for x in range(x_end - length, x_end):
            img.blend(x, y, (*P.CYAN, 230 if x > x_end - length // 2 else 120))


def logo_art():
    img = Image(ART_W, ART_H)
    top_h = font.CAP_HEIGHT * TOP_SCALE
    bottom_h = font.CAP_HEIGHT * BOTTOM_SCALE
    bottom_top = TEXT_TOP + top_h + LINE_GAP
    slant_origin = bottom_top + bottom_h
    top_face = _word_mask(TOP_WORD, TOP_SCALE, TEXT_LEFT, TEXT_TOP, slant_origin)
    bottom_left = TEXT_LEFT + (font.text_width(TOP_WORD, TOP_SCALE) -
                               font.text_width(BOTTOM_WORD, BOTTOM_SCALE)) // 2 - 6
    bottom_face = _word_mask(BOTTOM_WORD, BOTTOM_SCALE, bottom_left, bottom_top, slant_origin)

    _speed_lines(img, bottom_left - 8, bottom_top + 2, bottom_top + bottom_h)
    _checkered_flag(img, 28, 10, 94)

    solid = Mask(ART_W, ART_H)
    for face in (top_face, bottom_face):
        for k in range(EXTRUDE_DEPTH + 1):
            solid = solid.union(face.shifted(k, k))
    paint(img, solid.grown(3).minus(solid.grown(2)), P.WHITE)
    paint(img, solid.grown(2).minus(solid), P.INK)
    _draw_word(img, bottom_face, RUNNER_DEPTH, RUNNER_RAMP, bottom_top, bottom_h)
    _draw_word(img, top_face, FLAG_DEPTH, FLAG_RAMP, TEXT_TOP, top_h)
    return img


def logo():
    return upscale(logo_art(), ART_SCALE)
