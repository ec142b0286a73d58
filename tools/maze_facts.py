"""Fixed facts of the game that every maze is built around: map size, the drivable window,
the car start cells and the four rock tables. Coordinates are world cells (x, y), y up."""

MAP_W = 40
MAP_H = 62
TILE_SIZE = 32

# Block cell (i, j) of a map is world cell (i - ORIGIN_X, j - ORIGIN_Y); TMX row r is j = H-1-r.
ORIGIN_X = 22
ORIGIN_Y = 32

# The cars drive inside this window (inclusive); everything outside it is wall.
WIN_X0, WIN_X1 = -15, 16
WIN_Y0, WIN_Y1 = -27, 28

PLAYER_START = (0, -22)
RED_CAR_STARTS = [(0, -24), (2, -24), (-2, -24), (4, -24), (-4, -24)]
CAR_STARTS = [PLAYER_START] + RED_CAR_STARTS

# The player car sets off upward by itself, and the red cars leave along their start row.
PLAYER_EXIT = (0, -21)
RED_CAR_ROW = [(x, -24) for x in range(-4, 5)]

# A corridor may widen to 2 x 2 only inside this box around the start cells.
START_AREA = (-4, -24, 4, -21)  # x0, y0, x1, y1

ROCK_TABLES = {
    1: [(4, 14), (10, 19), (12, 24), (0, 26), (-7, 21), (-11, 10), (13, 10), (4, 7), (-6, 4),
        (15, -19), (2, -2), (10, 1), (16, -7), (7, -9), (-6, -7), (-14, -13), (3, -14),
        (-5, -15), (10, -22), (-6, -22)],
    2: [(1, 12), (6, 17), (12, 25), (-1, 28), (-6, 27), (-12, 12), (16, 9), (0, 5), (-14, 2),
        (12, -12), (-4, -1), (9, 4), (-15, -8), (5, -2), (-7, -5), (-11, -13), (1, -9),
        (-3, -16), (15, -22), (-10, -23)],
    3: [(-4, 15), (2, 17), (13, 26), (-8, 25), (-11, 28), (-15, 16), (13, 13), (2, 1), (-8, 7),
        (7, -17), (-3, 0), (7, 3), (-12, -2), (10, -2), (-2, -13), (-10, -15), (8, -10),
        (5, -25), (12, -22), (-11, -22)],
    4: [(-3, 10), (3, 12), (8, 24), (-8, 16), (3, 24), (-6, 28), (14, 13), (-10, 2), (-12, 11),
        (9, -13), (1, -5), (11, 3), (-11, -6), (-6, -9), (-7, -20), (-15, -22), (0, -10),
        (12, -27), (14, -14), (-15, -20)],
}

LEVEL_NUMBERS = [1, 2, 3, 4]


def level_names():
    """The sixteen level names in round order: p1..p4, b1..b4, o1..o4, g1..g4."""
    from palette import LEVEL_GROUPS
    return [f"{group}{number}" for group in LEVEL_GROUPS for number in LEVEL_NUMBERS]


def in_window(cell):
    x, y = cell
    return WIN_X0 <= x <= WIN_X1 and WIN_Y0 <= y <= WIN_Y1


def in_start_area(x, y):
    x0, y0, x1, y1 = START_AREA
    return x0 <= x <= x1 and y0 <= y <= y1
