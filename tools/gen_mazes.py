#!/usr/bin/env python3
"""Generates the sixteen mazes assets/Levels/Level-{p,b,o,g}{1..4}.tmx.

Each maze has its own style (block sizes, cut direction, how far blocks merge, mirror symmetry)
and a fixed seed; a draw that breaks a rule (see maze_check) is thrown away and the next seed of
that maze is tried, so re-running reproduces the same files byte for byte.

    python3 gen_mazes.py            # writes the files
    python3 gen_mazes.py --check    # verifies the files on disk are what the generator makes
"""
import os
import sys

from maze_check import neighbours, problems, stats
from maze_facts import (CAR_STARTS, PLAYER_EXIT, RED_CAR_ROW, ROCK_TABLES, WIN_X1,
                        level_names)
from maze_layout import Style, build
from maze_rng import Rng
from maze_tmx import ROAD_VARIANTS, write_tmx
from palette import THEMES

OUT_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Levels")
MAX_ATTEMPTS = 400
ROAD_VARIANT_CHANCE = 0.04
ROAD_VARIANT_SPACING = 3   # no two decorated road cells closer than this (Chebyshev)

# Level-number 3 and 4 tables keep off x = 16, so those mazes may mirror about x = 0.
STYLES = {
    "p1": Style("city blocks", sizes=[2, 3, 3, 4], max_w=5, max_h=5, stop=0.6, merges=0.2,
                ring_merges=0.15),
    "p2": Style("long avenues", sizes=[3, 5, 7, 9], heights=[2, 3], max_w=10, max_h=3, stop=0.7,
                vertical=0.2, merges=0.2, ring_merges=0.1),
    "p3": Style("mirror courts", sizes=[2, 3, 4], max_w=7, max_h=5, stop=0.6, merges=0.3,
                symmetric=True, ring_merges=0.2),
    "p4": Style("great blocks", sizes=[4, 5, 6, 7], max_w=9, max_h=9, stop=0.5, merges=0.1,
                ring_merges=0.1),
    "b1": Style("towers", sizes=[1, 2, 3], heights=[4, 6, 8], max_w=3, max_h=10, stop=0.6,
                vertical=0.8, merges=0.15, ring_merges=0.2),
    "b2": Style("pillars", sizes=[1, 1, 2, 2, 3], max_w=3, max_h=3, stop=0.7, merges=0.45,
                max_block=14, ring_merges=0.1),
    "b3": Style("sprawl", sizes=[1, 2, 3, 4], max_w=5, max_h=5, stop=0.5, merges=0.55,
                max_block=45, ring_merges=0.3),
    "b4": Style("mirror avenues", sizes=[2, 3, 4, 6], max_w=9, max_h=3, stop=0.7,
                vertical=0.25, merges=0.25, symmetric=True, ring_merges=0.2),
    "o1": Style("bricks", sizes=[3, 4, 5, 6], heights=[2], max_w=7, max_h=2, stop=0.8,
                vertical=0.15, merges=0.1, ring_merges=0.1),
    "o2": Style("canyons", sizes=[1, 2, 4, 8], max_w=4, max_h=12, stop=0.5, vertical=0.7,
                merges=0.4, max_block=50, ring_merges=0.35),
    "o3": Style("mirror pillars", sizes=[1, 2, 2, 3], max_w=4, max_h=4, stop=0.6,
                merges=0.35, max_block=18, symmetric=True, ring_merges=0.1),
    "o4": Style("mixed quarters", sizes=[1, 1, 6, 7], max_w=8, max_h=8, stop=0.5, merges=0.2,
                ring_merges=0.2),
    "g1": Style("hedges", sizes=[2, 3, 4, 5], max_w=6, max_h=6, stop=0.5, merges=0.45,
                max_block=35, ring_merges=0.5),
    "g2": Style("garden rows", sizes=[2, 3, 4, 5, 6], heights=[1, 2], max_w=8, max_h=2,
                stop=0.6, vertical=0.3, merges=0.35, max_block=30, ring_merges=0.2),
    "g3": Style("mirror towers", sizes=[1, 2, 3], heights=[3, 5, 7], max_w=3, max_h=9,
                stop=0.6, vertical=0.8, merges=0.3, symmetric=True, ring_merges=0.2),
    "g4": Style("mirror maze", sizes=[1, 2, 3, 4], max_w=5, max_h=5, stop=0.5, merges=0.5,
                max_block=30, symmetric=True, ring_merges=0.3, axis_corridor=0.3),
}


def _seed_of(name):
    """A fixed base seed per maze, spread out so neighbouring names draw unrelated mazes."""
    value = 0
    for char in name:
        value = value * 131 + ord(char)
    return value * 1_000_003


def required_cells(level_number):
    return set(CAR_STARTS) | {PLAYER_EXIT} | set(RED_CAR_ROW) | set(ROCK_TABLES[level_number])


def make_maze(name):
    """(free cells, seed attempt) of a maze; raises if no attempt is sound."""
    level_number = int(name[1])
    forced = required_cells(level_number)
    if STYLES[name].symmetric and any(x == WIN_X1 for x, _ in forced):
        raise ValueError(f"{name}: a mirrored maze spans x -15..15, but its rock table uses "
                         f"x = {WIN_X1}")
    for attempt in range(MAX_ATTEMPTS):
        free = build(STYLES[name], Rng(_seed_of(name) + attempt), forced, level_number)
        if free is not None and not problems(free, level_number):
            return free, attempt
    raise RuntimeError(f"{name}: no sound maze in {MAX_ATTEMPTS} attempts")


def road_variants(free, rng):
    """A sprinkle of decorated road on straight corridor cells, kept well apart."""
    chosen = {}
    for cell in sorted(free):
        n = [c for c in neighbours(cell) if c in free]
        straight = len(n) == 2 and (n[0][0] == n[1][0] or n[0][1] == n[1][1])
        if not straight or not rng.chance(ROAD_VARIANT_CHANCE):
            continue
        if any(max(abs(cell[0] - o[0]), abs(cell[1] - o[1])) < ROAD_VARIANT_SPACING
               for o in chosen):
            continue
        chosen[cell] = rng.choice(list(ROAD_VARIANTS))
    return chosen


def write_maze(name, free, attempt, path):
    theme = name[0]
    variants = road_variants(free, Rng(_seed_of(name) ^ 0x5EED))
    properties = [("theme", theme), ("style", STYLES[name].name),
                  ("rockTable", f"RockPosition{name[1]}"), ("seed", _seed_of(name) + attempt)]
    write_tmx(path, free, theme, THEMES[theme]["ground"], variants, properties)


def main(argv):
    check = "--check" in argv
    os.makedirs(OUT_DIR, exist_ok=True)
    stale = []
    for name in level_names():
        free, attempt = make_maze(name)
        path = os.path.join(OUT_DIR, f"Level-{name}.tmx")
        if check:
            tmp = path + ".check"
            write_maze(name, free, attempt, tmp)
            with open(tmp, "rb") as a:
                fresh = a.read()
            os.remove(tmp)
            try:
                with open(path, "rb") as b:
                    same = b.read() == fresh
            except FileNotFoundError:
                same = False
            if not same:
                stale.append(name)
        else:
            write_maze(name, free, attempt, path)
        s = stats(free, int(name[1]))
        print(f"Level-{name}: {STYLES[name].name:16s} attempt {attempt:3d}  free {s['free']:4d}"
              f"  junctions {s['junctions']:3d}  flag cells {s['eligible']:4d}")
    if stale:
        print("out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
