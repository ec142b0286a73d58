"""Title screen pictures: the logo, the night-chase backdrop and the decorative rock."""
import ui_palette as P
import ui_logo
import ui_scene
from pngio import Image
from ui_draw import ellipse, paint, polygon, rgba, shape, upscale

ROCK_ART = 48
ROCK_SCALE = 2


def title_rock():
    """A faceted boulder lit from the upper left, sitting on its own shadow."""
    s = ROCK_ART
    img = Image(s, s)
    paint(img, shape(s, s, ellipse(25, 41, 20, 5)), rgba(P.INK, 120))
    outline = [(5, 34), (4, 24), (9, 13), (18, 6), (30, 5), (39, 10), (44, 20), (45, 31),
               (40, 39), (27, 42), (12, 41)]
    boulder = shape(s, s, polygon(outline))
    facets = [
        # (corner points, colour): the lit crown, the sunny left cheek, the shaded right side.
        ([(9, 13), (18, 6), (30, 5), (33, 14), (20, 17), (11, 19)], P.ROCK_LIGHT),
        ([(4, 24), (9, 13), (11, 19), (20, 17), (19, 29), (8, 33), (5, 34)], (176, 150, 126)),
        ([(30, 5), (39, 10), (44, 20), (36, 22), (33, 14)], P.ROCK),
        ([(20, 17), (33, 14), (36, 22), (32, 31), (19, 29)], P.ROCK),
        ([(36, 22), (44, 20), (45, 31), (40, 39), (32, 31)], P.ROCK_MID),
        ([(5, 34), (8, 33), (19, 29), (32, 31), (40, 39), (27, 42), (12, 41)], P.ROCK_DARK),
    ]
    paint(img, boulder.outline(1), P.INK)
    paint(img, boulder, P.ROCK)
    for points, colour in facets:
        paint(img, shape(s, s, polygon(points)).intersect(boulder), colour)
    paint(img, boulder.top_edge(1).minus(shape(s, s, polygon(facets[4][0]))), (226, 206, 180))
    for x, y in ((21, 18), (22, 19), (22, 20), (23, 21), (24, 21), (25, 22), (14, 25), (15, 26),
                 (33, 24), (34, 25), (34, 26)):
        img.set(x, y, P.ROCK_DARK)
    for x, y in ((15, 10), (16, 10), (16, 9), (25, 8), (26, 8)):
        img.set(x, y, (240, 226, 204))
    # A few pebbles at its foot.
    for cx, cy, r in ((8, 40, 2.2), (42, 40, 1.8), (36, 43, 1.5)):
        pebble = shape(s, s, ellipse(cx, cy, r + 0.6, r))
        paint(img, pebble.outline(1), P.INK)
        paint(img, pebble, P.ROCK_MID)
        paint(img, pebble.top_edge(1), P.ROCK_LIGHT)
    return upscale(img, ROCK_SCALE)


def pictures():
    return [
        ("Title/Logo.png", ui_logo.logo()),
        ("Title/Background.png", ui_scene.night_chase()),
        ("Title/TitleRock.png", title_rock()),
    ]
