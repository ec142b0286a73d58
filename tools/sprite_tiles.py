"""Maze tile sheets: 16 wall tiles (one per 4-neighbour wall mask) and 8 road tiles per theme.

Wall cells join into solid blocks: a side with a wall neighbour runs its pattern straight on
into the next tile (every pattern repeats every 32 pixels), a side facing the road gets a dark
outline and a bevel, light on the top and left, dark on the right, and a deeper front face on
the bottom so the blocks seem to stand up off the road. Where two road sides meet, the corner
is rounded and the road shows through.
"""
import math
import random

from palette import LEVEL_GROUPS, THEMES
from pngio import Image

TILE = 32
COLUMNS, ROWS = 8, 3
NORTH, EAST, SOUTH, WEST = 1, 2, 4, 8
WALL_TILES = 16
ROAD_TILE = 16
ROAD_VARIANTS = 7
CORNER_RADIUS = 9.0
BEVEL = 2      # pixels of bevel inside the outline on the top, left and right sides
FACE = 4       # pixels of front face on the bottom side
SEED = 4242


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def theme_colours(theme):
    """The theme's five colours widened into the ramp the tiles need."""
    wall, light, dark = theme["wall"], theme["wall_light"], theme["wall_dark"]
    return {
        "outline": mix(dark, (0, 0, 0), 0.62),
        "shadow": mix(dark, (0, 0, 0), 0.3),
        "dark": dark,
        "mid_dark": mix(wall, dark, 0.5),
        "wall": wall,
        "mid_light": mix(wall, light, 0.5),
        "light": light,
        "shine": mix(light, (255, 255, 255), 0.45),
        "ground": theme["ground"],
        "mark": theme["ground_mark"],
        "mark_dark": mix(theme["ground"], (0, 0, 0), 0.35),
        "mark_light": mix(theme["ground_mark"], light, 0.18),
    }


# ---- wall patterns: pattern(x, y, c) -> colour, periodic in 32 ----

def brick_pattern(x, y, c):
    """Violet brickwork: 16 x 8 bricks in running bond, each with a lit top-left lip."""
    course = y // 8
    shift = 8 if course % 2 else 0
    bx = (x + shift) % 16
    by = y % 8
    if by == 7 or bx == 15:
        return c["mid_dark"]
    shade = _cell_noise((x + shift) // 16 % 2, course % 4, 11)
    base = c["wall"] if shade > 0.35 else c["mid_dark"] if shade < 0.12 else c["wall"]
    if by == 0 or bx == 0:
        return c["mid_light"]
    if by == 6:
        return mix(base, c["mid_dark"], 0.5)
    return base


def plate_pattern(x, y, c):
    """Steel plates, 16 x 16, with lit and shaded seams and a rivet in each corner."""
    px, py = x % 16, y % 16
    if px == 15 or py == 15:
        return c["dark"]
    if px == 0 or py == 0:
        return c["mid_light"]
    if (px, py) in ((3, 3), (12, 3), (3, 12), (12, 12)):
        return c["shine"]
    if (px, py) in ((4, 4), (13, 4), (4, 13), (13, 13)):
        return c["mid_dark"]
    if px == 14 or py == 14:
        return c["mid_dark"]
    return c["wall"]


# Sandstone: irregular blocks in three courses that repeat every 32 pixels.
SANDSTONE_COURSES = [(0, 11, [0, 13, 22]), (11, 10, [6, 19, 27]), (21, 11, [3, 11, 24])]


def sandstone_pattern(x, y, c):
    """Sandstone ashlar: blocks of mixed width with chiselled edges and a few pits."""
    for top, height, joints in SANDSTONE_COURSES:
        if top <= y < top + height:
            ly = y - top
            left = max((j for j in joints if j <= x), default=joints[-1] - TILE)
            lx = x - left
            if ly == height - 1 or x in [(j - 1) % TILE for j in joints]:
                return c["mid_dark"]
            if ly == 0 or lx == 0:
                return c["mid_light"]
            if _hash(x, y, 5) < 0.06:
                return c["mid_dark"]
            if _hash(x, y, 9) < 0.05:
                return c["mid_light"]
            return c["wall"]
    return c["wall"]


def _hedge_leaves():
    """Leaf clumps scattered over a 32 x 32 patch that wraps around at its edges."""
    rng = random.Random(SEED + 3)
    return [(rng.uniform(0, TILE), rng.uniform(0, TILE), rng.uniform(2.4, 3.6))
            for _ in range(34)]


HEDGE_LEAVES = _hedge_leaves()


def hedge_pattern(x, y, c):
    """A clipped hedge: overlapping leaf clumps, lit on top, dark in the gaps."""
    best = None
    for index, (lx, ly, r) in enumerate(HEDGE_LEAVES):
        dx = (x + 0.5 - lx + TILE / 2) % TILE - TILE / 2
        dy = (y + 0.5 - ly + TILE / 2) % TILE - TILE / 2
        d = math.hypot(dx, dy)
        if d <= r:
            best = (index, dx / r, dy / r)
    if best is None:
        return c["mid_dark"]
    _, dx, dy = best
    lit = -(dx * 0.6 + dy * 0.8)
    if lit > 0.55:
        return c["mid_light"]
    if lit < -0.45:
        return c["mid_dark"]
    return c["wall"]


PATTERNS = {"p": brick_pattern, "b": plate_pattern, "o": sandstone_pattern, "g": hedge_pattern}


def _hash(x, y, salt):
    return random.Random((x * 73856093) ^ (y * 19349663) ^ (salt * 83492791)).random()


def _cell_noise(i, j, salt):
    return _hash(i, j, salt)


# ---- wall tile shape ----

def _edge_distance(x, y, mask):
    """How far inside the block pixel (x, y) lies, and which side it is nearest.

    Returns (distance, side) with side one of 'n', 'e', 's', 'w', or (None, None) deep inside
    (no road side near); a negative distance means the pixel is road (a rounded corner).
    """
    cx, cy = x + 0.5, y + 0.5
    open_n, open_e = not mask & NORTH, not mask & EAST
    open_s, open_w = not mask & SOUTH, not mask & WEST
    r = CORNER_RADIUS
    # Rounded corners where two road sides meet.
    corners = [(open_n and open_w, r, r), (open_n and open_e, TILE - r, r),
               (open_s and open_w, r, TILE - r), (open_s and open_e, TILE - r, TILE - r)]
    for is_round, ox, oy in corners:
        if not is_round:
            continue
        inside_x = cx < ox if ox < TILE / 2 else cx > ox
        inside_y = cy < oy if oy < TILE / 2 else cy > oy
        if inside_x and inside_y:
            dx, dy = cx - ox, cy - oy
            distance = r - math.hypot(dx, dy)
            # The side an arc pixel belongs to follows its outward normal.
            if abs(dy) >= abs(dx):
                side = "s" if dy > 0 else "n"
            else:
                side = "e" if dx > 0 else "w"
            return distance, side
    candidates = []
    if open_n:
        candidates.append((cy, "n"))
    if open_s:
        candidates.append((TILE - cy, "s"))
    if open_w:
        candidates.append((cx, "w"))
    if open_e:
        candidates.append((TILE - cx, "e"))
    if not candidates:
        return None, None
    return min(candidates)


def wall_pixel(x, y, mask, c, pattern):
    distance, side = _edge_distance(x, y, mask)
    if distance is None:
        return pattern(x, y, c)
    if distance < 0:
        return c["ground"]
    if distance < 1:
        return c["outline"]
    depth = distance - 1  # pixels in from the outline
    if side == "s":
        if depth < FACE:
            if depth < 1:
                return c["shadow"]
            return c["dark"] if depth < FACE - 1 else c["mid_dark"]
        if depth < FACE + 1:
            return c["light"]  # the block's top edge catching the light above its face
    elif depth < BEVEL:
        if side in ("n", "w"):
            return c["shine"] if depth < 1 else c["light"]
        return c["dark"] if depth < 1 else c["mid_dark"]
    return pattern(x, y, c)


def wall_tile(mask, c, pattern):
    tile = Image(TILE, TILE)
    for y in range(TILE):
        for x in range(TILE):
            tile.set(x, y, wall_pixel(x, y, mask, c, pattern))
    return tile


# ---- road tiles ----

def _speckle(tile, c, salt, count, margin=3):
    """A few dots of the road's mark colour, kept off the edges so any neighbours match."""
    rng = random.Random(SEED + salt)
    for _ in range(count):
        x = rng.randint(margin, TILE - 1 - margin)
        y = rng.randint(margin, TILE - 1 - margin)
        tile.set(x, y, c["mark"])


def _crack(tile, c, rng):
    x, y = rng.randint(9, 13), rng.randint(8, 11)
    for _ in range(13):
        tile.set(x, y, c["mark_dark"])
        tile.set(x + 1, y, c["mark"])
        x += rng.choice((0, 1, 1))
        y += 1
        if rng.random() < 0.3:
            bx = x + rng.choice((-1, 1)) * 2
            tile.set(bx, y, c["mark_dark"])


def _pebbles(tile, c, rng):
    for _ in range(5):
        x, y = rng.randint(5, 25), rng.randint(5, 25)
        tile.set(x, y, c["mark_light"])
        tile.set(x + 1, y, c["mark"])
        tile.set(x, y + 1, c["mark_dark"])
        tile.set(x + 1, y + 1, c["mark_dark"])


def _blob(cx, cy, rx, ry):
    return lambda x, y: ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1.0


def _stain(tile, c, rng):
    """An oil patch: a dark pool with two drips and a dull sheen."""
    cx, cy = rng.uniform(13, 18), rng.uniform(13, 18)
    pool = [_blob(cx, cy, 5.5, 3.6), _blob(cx + 4.5, cy + 2.5, 2.4, 1.8),
            _blob(cx - 5.0, cy + 1.5, 1.6, 1.3)]
    sheen = _blob(cx - 1.5, cy - 1.0, 2.2, 0.9)
    for y in range(TILE):
        for x in range(TILE):
            if any(p(x, y) for p in pool):
                tile.set(x, y, c["mark"] if sheen(x, y) else c["mark_dark"])


def _drain(tile, c, rng):
    x0, y0 = 11, 12
    for y in range(y0, y0 + 8):
        for x in range(x0, x0 + 10):
            edge = y in (y0, y0 + 7) or x in (x0, x0 + 9)
            slot = not edge and (x - x0) % 2 == 0
            tile.set(x, y, c["mark_light"] if edge and y == y0 else c["mark"] if edge
                     else c["mark_dark"] if slot else c["mark"])


def _skid(tile, c, rng):
    for lane in (9, 20):
        for y in range(4, 28):
            if _hash(lane, y, 31) > 0.22:
                tile.set(lane + (y // 9) % 2, y, c["mark"])


def _dots(tile, c, rng):
    for y in range(6, 27, 5):
        for x in range(6, 27, 5):
            if _hash(x, y, 41) > 0.55:
                tile.set(x, y, c["mark"])


def _pothole(tile, c, rng):
    """A shallow dent: dark inside, its far lip catching the light."""
    cx, cy = rng.uniform(12, 20), rng.uniform(12, 20)
    hole = _blob(cx, cy, 4.5, 3.2)
    lip = _blob(cx + 0.8, cy + 0.9, 4.6, 3.3)
    for y in range(TILE):
        for x in range(TILE):
            if hole(x, y):
                tile.set(x, y, c["mark_dark"])
            elif lip(x, y):
                tile.set(x, y, c["mark_light"])


ROAD_MARKS = [_crack, _pebbles, _stain, _drain, _skid, _dots, _pothole]


def road_tile(variant, c):
    tile = Image(TILE, TILE, (*c["ground"], 255))
    _speckle(tile, c, variant, 4)
    if variant > 0:
        ROAD_MARKS[variant - 1](tile, c, random.Random(SEED + 100 + variant))
    return tile


def sheet(group):
    c = theme_colours(THEMES[group])
    pattern = PATTERNS[group]
    image = Image(TILE * COLUMNS, TILE * ROWS)
    tiles = [wall_tile(mask, c, pattern) for mask in range(WALL_TILES)]
    tiles += [road_tile(v, c) for v in range(ROAD_VARIANTS + 1)]
    for k, tile in enumerate(tiles):
        image.paste(tile, (k % COLUMNS) * TILE, (k // COLUMNS) * TILE)
    return image


def sheets():
    return {group: sheet(group) for group in LEVEL_GROUPS}
