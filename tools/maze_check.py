"""Checks a maze (the set of free world cells) against every rule the game relies on.

The same rules are checked again on the written TMX files by the C++ maze test; the generator
uses this module to accept or reject what it builds.
"""
from maze_facts import (CAR_STARTS, PLAYER_EXIT, PLAYER_START, RED_CAR_ROW, ROCK_TABLES, WIN_X0,
                        WIN_X1, WIN_Y0, WIN_Y1, in_start_area, in_window)

MAX_DEAD_ENDS = 0
MIN_ELIGIBLE_CELLS = 100

_STEPS = ((0, 1), (1, 0), (0, -1), (-1, 0))


def neighbours(cell):
    x, y = cell
    return [(x + dx, y + dy) for dx, dy in _STEPS]


def free_neighbours(free, cell):
    return [n for n in neighbours(cell) if n in free]


def reachable(free, start, blocked=frozenset()):
    """Cells of `free` minus `blocked` reachable from `start` through 4-neighbours."""
    if start not in free or start in blocked:
        return set()
    seen = {start}
    stack = [start]
    while stack:
        cell = stack.pop()
        for n in neighbours(cell):
            if n in free and n not in blocked and n not in seen:
                seen.add(n)
                stack.append(n)
    return seen


def articulation_points(free, start):
    """Cells whose removal splits the component of `start` (iterative Tarjan)."""
    order = {start: 0}
    low = {start: 0}
    points = set()
    root_children = 0
    stack = [(start, None, iter(neighbours(start)))]
    counter = 1
    while stack:
        cell, parent, it = stack[-1]
        advanced = False
        for n in it:
            if n not in free or n == parent:
                continue
            if n in order:
                low[cell] = min(low[cell], order[n])
            else:
                order[n] = low[n] = counter
                counter += 1
                stack.append((n, cell, iter(neighbours(n))))
                advanced = True
                break
        if advanced:
            continue
        stack.pop()
        if parent is None:
            continue
        low[parent] = min(low[parent], low[cell])
        if parent == start:
            root_children += 1
        elif low[cell] >= order[parent]:
            points.add(parent)
    if root_children > 1:
        points.add(start)
    return points


def eligible_flag_cells(free, rock_cells):
    """Free cells neither on nor beside a car start or any rock-table entry."""
    banned = set()
    for cell in list(CAR_STARTS) + list(rock_cells):
        banned.add(cell)
        banned.update(neighbours(cell))
    return [c for c in free if c not in banned]


def dead_ends(free):
    return [c for c in free if len(free_neighbours(free, c)) < 2]


def open_squares(free):
    """Lower-left corners of 2 x 2 all-free squares that are not inside the start area."""
    found = []
    for x in range(WIN_X0, WIN_X1):
        for y in range(WIN_Y0, WIN_Y1):
            square = [(x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1)]
            if all(c in free for c in square) and not all(in_start_area(*c) for c in square):
                found.append((x, y))
    return found


def corner_touches(free):
    """2 x 2 squares whose two walls touch only at a corner (a pinch no car can see past)."""
    found = []
    for x in range(WIN_X0 - 1, WIN_X1 + 1):
        for y in range(WIN_Y0 - 1, WIN_Y1 + 1):
            a, b = (x, y) in free, (x + 1, y + 1) in free
            c, d = (x + 1, y) in free, (x, y + 1) in free
            if a == b and c == d and a != c:
                found.append((x, y))
    return found


def problems(free, level_number):
    """Every broken rule, as readable lines; an empty list means the maze is good."""
    rocks = ROCK_TABLES[level_number]
    out = []
    outside = [c for c in free if not in_window(c)]
    if outside:
        out.append(f"{len(outside)} free cells outside the window, e.g. {outside[0]}")
    for cell in list(CAR_STARTS) + [PLAYER_EXIT] + RED_CAR_ROW + rocks:
        if cell not in free:
            out.append(f"required cell {cell} is wall")
    if out:
        return out
    squares = open_squares(free)
    if squares:
        out.append(f"{len(squares)} open 2x2 squares, e.g. at {squares[0]}")
    touches = corner_touches(free)
    if touches:
        out.append(f"{len(touches)} walls touching at a corner only, e.g. at {touches[0]}")
    reached = reachable(free, PLAYER_START)
    if len(reached) != len(free):
        out.append(f"{len(free) - len(reached)} free cells unreachable from the start")
        return out
    ends = dead_ends(free)
    if len(ends) > MAX_DEAD_ENDS:
        out.append(f"{len(ends)} dead ends, e.g. {ends[0]}")
    cuts = articulation_points(free, PLAYER_START)
    for cell in rocks:
        if cell in cuts:
            out.append(f"a rock at {cell} cuts the maze")
    if PLAYER_START in cuts:
        out.append("the player start cuts the red cars off from the maze")
    rock_set = set(rocks)
    rest = free - rock_set
    if len(reachable(rest, PLAYER_START)) != len(rest):
        out.append("all rocks together cut the maze")
    for cell in rocks:
        if all(n not in free or n in rock_set for n in neighbours(cell)):
            out.append(f"rock cell {cell} has no rock-free neighbour")
    eligible = len(eligible_flag_cells(free, rocks))
    if eligible < MIN_ELIGIBLE_CELLS:
        out.append(f"only {eligible} cells eligible for flags")
    return out


def stats(free, level_number):
    junctions = sum(1 for c in free if len(free_neighbours(free, c)) >= 3)
    return {
        "free": len(free),
        "junctions": junctions,
        "eligible": len(eligible_flag_cells(free, ROCK_TABLES[level_number])),
    }
