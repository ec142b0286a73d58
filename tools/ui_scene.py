"""A night-time chase through the maze, seen from above: the title's backdrop and the ads' art.

The blue player car races right along the long corridor trailing smoke, the red car behind it
has just driven into a puff and is seeing stars, a second red car comes down a side street, and
flags and a rock sit around the blocks. All of it is drawn at 1 art pixel per
pixel; the title shows it enlarged 4x.
"""
import math

import sprite_items

import ui_palette as P
from pngio import Image
from ui_draw import (BAYER4, Mask, composite, disc, lighten, paint, polygon, rect, rgba,
                     rotated90, rrect, shape)

CELL = 30
Y_OFFSET = -15                # the grid is 10 cells (300 px) tall; the picture shows 270 rows

# '#' wall, '.' road. Row 6 is the long corridor where the chase happens; it runs off the left
# edge of the picture, where the cars came from.
MAZE = [
    "################",
    "#......#.......#",
    "#.####.#.#####.#",
    "#.#..........#.#",
    "#.#.##.###.#.#.#",
    "#......#...#...#",
    "...............#",
    "#.###.####.###.#",
    "#.....#......#.#",
    "################",
]

WALL = (44, 86, 172)
WALL_LIGHT = (112, 162, 242)
WALL_LIGHTER = (170, 206, 255)
WALL_DARK = (22, 42, 104)
WALL_MORTAR = (36, 70, 146)
ROAD = (14, 16, 38)
ROAD_MARK = (30, 34, 66)
HEADLIGHT = (255, 196, 70)
VIGNETTE_STEPS = 4
VIGNETTE_ALPHA = 44

FLAGS = [(13, 6), (1, 2), (9, 3), (5, 8), (4, 1)]
SPECIAL_FLAG = (14, 4)
ROCK_CELL = (10, 5)
PLAYER_CELL = (8, 6)
CHASER_CELL = (4, 6)          # the red car stunned in the smoke
HUNTER_CELL = (12, 3)         # the red car coming down the side street
SMOKE_CELLS = (7, 6, 5)


def cell_origin(col, row):
    return col * CELL, row * CELL + Y_OFFSET


def _is_wall(col, row):
    if 0 <= row < len(MAZE) and 0 <= col < len(MAZE[0]):
        return MAZE[row][col] == "#"
    return True


def _wall_mask(width, height):
    mask = Mask(width, height)
    corner = 4
    for row in range(len(MAZE)):
        for col in range(len(MAZE[0])):
            if not _is_wall(col, row):
                continue
            x0, y0 = cell_origin(col, row)
            for y in range(CELL):
                for x in range(CELL):
                    # Round the block's outer corners where two road sides meet.
                    dx = corner - x - 0.5 if x < corner else (x + 0.5 - (CELL - corner)
                                                             if x >= CELL - corner else 0)
                    dy = corner - y - 0.5 if y < corner else (y + 0.5 - (CELL - corner)
                                                             if y >= CELL - corner else 0)
                    if dx > 0 and dy > 0:
                        side_x = -1 if x < corner else 1
                        side_y = -1 if y < corner else 1
                        if (not _is_wall(col + side_x, row) and not _is_wall(col, row + side_y)
                                and dx * dx + dy * dy > corner * corner):
                            continue
                    mask.put(x0 + x, y0 + y)
    return mask


def _draw_maze(img):
    w, h = img.width, img.height
    img.fill_rect(0, 0, w, h, (*ROAD, 255))
    # Faint dashes down the middle of every road cell.
    for row in range(len(MAZE)):
        for col in range(len(MAZE[0])):
            if _is_wall(col, row):
                continue
            x0, y0 = cell_origin(col, row)
            cx, cy = x0 + CELL // 2, y0 + CELL // 2
            if not _is_wall(col - 1, row) or not _is_wall(col + 1, row):
                img.fill_rect(x0 + 3, cy, 6, 1, (*ROAD_MARK, 255))
                img.fill_rect(x0 + 13, cy, 4, 1, (*ROAD_MARK, 255))
            if not _is_wall(col, row - 1) or not _is_wall(col, row + 1):
                img.fill_rect(cx, y0 + 3, 1, 6, (*ROAD_MARK, 255))
    walls = _wall_mask(w, h)
    paint(img, walls.shifted(3, 4).minus(walls), (4, 4, 14, 170))
    paint(img, walls.outline(1), P.INK)
    paint(img, walls, WALL)
    face = walls.shrunk(2)
    for x, y in face.pixels():
        # Stone courses: a mortar line every fifth row, joints staggered per course.
        course = (y - Y_OFFSET) // 5
        if (y - Y_OFFSET) % 5 == 0 or (x + (course % 2) * 5) % 10 == 0:
            img.set(x, y, WALL_MORTAR)
    paint(img, walls.top_edge(2), WALL_LIGHT)
    paint(img, walls.top_edge(1), WALL_LIGHTER)
    paint(img, walls.minus(walls.shifted(1, 0)), WALL_LIGHT)
    paint(img, walls.bottom_edge(3), WALL_DARK)
    paint(img, walls.minus(walls.shifted(-1, 0)), WALL_DARK)
    return walls


def _light(strength):
    """The warm colour a headlight adds to whatever it shines on, scaled by strength (0..255)."""
    return tuple(int(c * strength / 255) for c in HEADLIGHT)


def car_sprite(enemy):
    """A car seen from above, facing right, 30 x 20 with its outline: the player's open-wheel
    racer, or the red cars' boxy muscle car."""
    return _muscle_car() if enemy else _racer()


def _racer():
    w, h = 30, 20
    img = Image(w, h)
    wheels = shape(w, h, rect(4, 1, 6, 4), rect(4, 15, 6, 4), rect(19, 2, 5, 3), rect(19, 15, 5, 3))
    wings = shape(w, h, rect(1, 3, 3, 14), rect(25, 3, 3, 14))
    hull = shape(w, h, rrect(3, 7, 24, 6, 2), rrect(9, 5, 10, 10, 2),
                 polygon([(24, 7.5), (29, 9), (29, 11), (24, 12.5)]))
    solid = hull.union(wheels).union(wings)
    paint(img, solid.outline(1), P.INK)
    paint(img, wheels, (44, 42, 60))
    paint(img, wheels.top_edge(1), (92, 90, 116))
    paint(img, wings, P.BLUE_DARK)
    paint(img, wings.left_edge(1), P.WHITE)
    paint(img, hull, P.BLUE)
    paint(img, hull.top_edge(1), (120, 184, 255))
    paint(img, hull.bottom_edge(1), P.BLUE_DARK)
    img.fill_rect(3, 9, 25, 2, (*P.WHITE, 255))                    # centre stripe
    img.fill_rect(12, 8, 5, 4, (*(24, 30, 78), 255))               # cockpit
    img.fill_rect(13, 9, 2, 2, (*P.GOLD, 255))                     # the driver's helmet
    img.set(13, 9, P.YELLOW_LIGHT)
    return img


def _muscle_car():
    w, h = 30, 20
    img = Image(w, h)
    wheels = shape(w, h, rect(5, 1, 5, 2), rect(5, 17, 5, 2), rect(20, 1, 5, 2), rect(20, 17, 5, 2))
    hull = shape(w, h, rrect(1.5, 2, 27, 16, 3.5))
    solid = hull.union(wheels)
    paint(img, solid.outline(1), P.INK)
    paint(img, wheels, (44, 42, 60))
    paint(img, hull, P.RED)
    paint(img, hull.top_edge(1), (255, 120, 110))
    paint(img, hull.bottom_edge(2), P.RED_DARK)
    paint(img, hull.left_edge(1), P.RED_DARK)
    img.fill_rect(8, 4, 3, 12, (*(58, 12, 28), 255))              # rear window
    img.fill_rect(11, 4, 6, 12, (*(240, 70, 70), 255))            # roof
    img.fill_rect(17, 4, 3, 12, (*(58, 12, 28), 255))             # windscreen
    img.fill_rect(19, 5, 1, 10, (*(220, 120, 150), 255))
    img.fill_rect(21, 9, 6, 2, (*P.INK, 255))                     # hood scoop
    for y in (3, 15):
        img.fill_rect(26, y, 2, 2, (*P.YELLOW, 255))              # headlights
    img.fill_rect(28, 5, 1, 10, (*(255, 200, 190), 255))          # chrome bumper
    return img


def _headlights(img, walls, x, y, length, spread, alpha):
    """A two-step cone of light from (x, y) pointing right; the walls stop it."""
    near = shape(img.width, img.height, polygon([(x, y - 4), (x + length * 0.5, y - spread * 0.6),
                                                 (x + length * 0.5, y + spread * 0.6),
                                                 (x, y + 4)]))
    far = shape(img.width, img.height, polygon([(x, y - 4), (x + length, y - spread),
                                                (x + length, y + spread), (x, y + 4)]))
    lighten(img, far.minus(walls), _light(alpha))
    lighten(img, near.minus(walls), _light(alpha))


def puff_mask(width, height, cx, cy, s):
    parts = [(-4, 1, 4.5), (0, -2, 5.5), (4.5, 1, 4.5), (0, 3, 4.5)]
    return shape(width, height, *[disc(cx + dx * s, cy + dy * s, r * s) for dx, dy, r in parts])


def _puff(img, cx, cy, s):
    cloud = puff_mask(img.width, img.height, cx, cy, s)
    paint(img, cloud.outline(1), rgba(P.SMOKE_DARK, 230))
    paint(img, cloud, rgba(P.SMOKE, 240))
    paint(img, cloud.minus(cloud.shifted(2, 2)), rgba(P.SMOKE_LIGHT, 250))
    paint(img, cloud.minus(cloud.shifted(-1, -2)), rgba(P.SMOKE_DARK, 235))


_STAR = [(0, -2), (0, -1), (-2, 0), (-1, 0), (0, 0), (1, 0), (2, 0), (0, 1), (0, 2)]


def _star(img, cx, cy, colour):
    """A little twinkle with a dark edge, for a stunned car."""
    for dx, dy in _STAR:
        for ox, oy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            if (dx + ox, dy + oy) not in _STAR:
                img.set(cx + dx + ox, cy + dy + oy, P.INK)
    for dx, dy in _STAR:
        img.set(cx + dx, cy + dy, colour)
    img.set(cx, cy, P.WHITE)


def flag_sprite(special):
    w, h = 22, 26
    img = Image(w, h)
    pole = shape(w, h, rect(4, 2, 2, 22))
    knob = shape(w, h, disc(5, 2, 1.8))
    cloth = shape(w, h, polygon([(6, 3), (20, 8.5), (6, 14)]))
    every = pole.union(cloth).union(knob)
    paint(img, every.outline(1), P.INK)
    paint(img, pole, P.SILVER)
    paint(img, pole.minus(pole.shifted(-1, 0)), P.STEEL)
    paint(img, knob, P.GOLD)
    main, light, dark = (P.MAGENTA, (255, 150, 225), P.MAGENTA_DARK) if special else \
        (P.YELLOW, P.YELLOW_LIGHT, P.GOLD)
    paint(img, cloth, main)
    paint(img, cloth.top_edge(2), light)
    paint(img, cloth.bottom_edge(2), dark)
    if special:
        for x, y in ((9, 6), (10, 6), (11, 6), (9, 7), (9, 8), (10, 8), (11, 8), (11, 9),
                     (9, 10), (10, 10), (11, 10)):
            img.set(x, y, P.WHITE)
    img.fill_rect(2, 24, 6, 1, (*P.INK, 255))
    return img


def rock_sprite(size=24):
    """The maze's boulder, at the backdrop's size: the game has one rock."""
    return sprite_items.rock(size)


def _place(img, sprite, col, row, dx=0, dy=0):
    x0, y0 = cell_origin(col, row)
    composite(img, sprite, x0 + (CELL - sprite.width) // 2 + dx,
              y0 + (CELL - sprite.height) // 2 + dy)


def _vignette(img, strength, calm_top):
    """Darkens toward the edges (and, if asked, behind the logo) with a dithered night tint."""
    w, h = img.width, img.height
    for y in range(h):
        for x in range(w):
            nx, ny = (x - w / 2) / (w / 2), (y - h * 0.55) / (h / 2)
            d = math.sqrt(nx * nx * 0.7 + ny * ny)
            shade = max(0.0, d - 0.55) * strength
            if calm_top:
                shade += max(0.0, 0.42 - y / h) * 1.3
            level = min(VIGNETTE_STEPS - 0.01, shade * VIGNETTE_STEPS)
            steps = int(level)
            # Solid bands, dithered only across the last quarter before the next band.
            edge = (level - steps - 0.75) * 4
            if edge > 0 and BAYER4[y % 4][x % 4] < edge * 16:
                steps += 1
            if steps:
                img.blend(x, y, (6, 6, 22, min(230, VIGNETTE_ALPHA * steps)))


def night_chase(width=480, height=270, calm_top=True):
    img = Image(width, height)
    walls = _draw_maze(img)
    for col, row in FLAGS:
        _place(img, flag_sprite(False), col, row, 2, -2)
    _place(img, flag_sprite(True), *SPECIAL_FLAG, 2, -2)
    _place(img, rock_sprite(), *ROCK_CELL)

    player = car_sprite(False)
    px, py = cell_origin(*PLAYER_CELL)
    px += 6
    py += (CELL - player.height) // 2
    _headlights(img, walls, px + player.width - 1, py + player.height // 2, 84, 22, 56)

    hunter = rotated90(car_sprite(True), 1)
    hx, hy = cell_origin(*HUNTER_CELL)
    hx += (CELL - hunter.width) // 2
    hy -= 4
    cx, cy = hx + hunter.width / 2, hy + hunter.height
    beam = shape(width, height, polygon([(cx - 4, cy), (cx - 16, cy + 44), (cx + 16, cy + 44),
                                         (cx + 4, cy)]))
    lighten(img, beam.minus(walls), _light(70))

    for k, col in enumerate(SMOKE_CELLS):
        x0, y0 = cell_origin(col, PLAYER_CELL[1])
        _puff(img, x0 + CELL / 2 + 2 - k, y0 + CELL / 2, 1.45 - k * 0.15)
    composite(img, player, px, py)
    chaser = car_sprite(True)
    sx, sy = cell_origin(*CHASER_CELL)
    sx += 8
    sy += (CELL - chaser.height) // 2
    composite(img, chaser, sx, sy)
    for k in range(3):
        a = k * 2 * math.pi / 3 + 0.5
        _star(img, sx + 15 + int(round(math.cos(a) * 10)), sy - 2 + int(round(math.sin(a) * 4)),
              P.YELLOW)
    composite(img, hunter, hx, hy)

    _vignette(img, 1.4, calm_top)
    return img
