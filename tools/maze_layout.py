"""Builds one maze: a recursive partition of the window into wall blocks separated by one-cell
corridors, then selected corridor segments filled in so neighbouring blocks merge into L, T, U
and longer shapes.

A partition cut always runs from one corridor to another, so the corridors never dead-end and
every corridor segment has a different block on each side, which keeps the maze full of loops.
Every cell the game needs free (car starts, rock-table cells) is put on a cut. With `symmetric`
the left half is partitioned and mirrored about x = 0; the window is then x -15..15.
"""
from maze_check import free_neighbours, neighbours, problems
from maze_facts import WIN_X0, WIN_X1, WIN_Y0, WIN_Y1

SLIVER_WEIGHT = 0.1


class Style:
    """Tuning of one maze's character."""

    def __init__(self, name, sizes, max_w, max_h, stop, vertical=0.5, merges=0.0,
                 ring_merges=0.0, symmetric=False, max_block=60, axis_corridor=0.5,
                 heights=None):
        self.name = name
        self.sizes = sizes            # block widths the cuts aim for, repeats weight them
        self.heights = heights or sizes  # block heights the cuts aim for
        self.max_w = max_w            # a block wider or taller than this is always cut again
        self.max_h = max_h
        self.stop = stop              # chance to keep a block that is small enough
        self.vertical = vertical      # preference for vertical cuts when both would do
        self.merges = merges          # share of inner corridor segments to fill in
        self.ring_merges = ring_merges  # share of outer-ring segments to fill in
        self.symmetric = symmetric
        self.max_block = max_block    # merged blocks stay at most this many cells
        self.axis_corridor = axis_corridor  # symmetric: chance of a corridor on the axis


class _Rect:
    __slots__ = ("x0", "y0", "x1", "y1", "axis")

    def __init__(self, x0, y0, x1, y1, axis=False):
        self.x0, self.y0, self.x1, self.y1, self.axis = x0, y0, x1, y1, axis

    def contains(self, cell):
        return self.x0 <= cell[0] <= self.x1 and self.y0 <= cell[1] <= self.y1

    def width(self):
        """Width of the block this stands for; an axis rect is mirrored onto x > 0."""
        return 2 * (-self.x0) + 1 if self.axis else self.x1 - self.x0 + 1

    def height(self):
        return self.y1 - self.y0 + 1

    def vertical_cuts(self):
        return list(range(self.x0 + 1, self.x1 + (1 if self.axis else 0)))

    def horizontal_cuts(self):
        return list(range(self.y0 + 1, self.y1))

    def split(self, vertical, at):
        """The one or two rects left on either side of a cut."""
        if vertical:
            parts = [_Rect(self.x0, self.y0, at - 1, self.y1)]
            if at < self.x1:
                parts.append(_Rect(at + 1, self.y0, self.x1, self.y1, self.axis))
        else:
            parts = [_Rect(self.x0, self.y0, self.x1, at - 1, self.axis),
                     _Rect(self.x0, at + 1, self.x1, self.y1, self.axis)]
        return parts

    def cut_cells(self, vertical, at):
        if vertical:
            return [(at, y) for y in range(self.y0, self.y1 + 1)]
        return [(x, at) for x in range(self.x0, self.x1 + 1)]

    def can_cover(self, cell):
        """Whether some later cut of this rect can pass through `cell`."""
        x, y = cell
        in_x = self.x0 < x < self.x1 or (self.axis and self.x0 < x)
        return in_x or self.y0 < y < self.y1


def _ring(x1):
    cells = set()
    for x in range(WIN_X0, x1 + 1):
        cells.add((x, WIN_Y0))
        cells.add((x, WIN_Y1))
    for y in range(WIN_Y0, WIN_Y1 + 1):
        cells.add((WIN_X0, y))
        cells.add((x1, y))
    return cells


def _cut_is_sound(rect, vertical, at, forced_inside):
    line = set(rect.cut_cells(vertical, at))
    parts = rect.split(vertical, at)
    for cell in forced_inside:
        if cell in line:
            continue
        part = next(p for p in parts if p.contains(cell))
        if not part.can_cover(cell):
            return False
    return True


def _fit(style, rect, vertical, at):
    """How well the blocks either side of a cut suit the style: slivers thinner than its
    smallest size are allowed but disliked."""
    smallest = min(style.sizes if vertical else style.heights)
    score = 1.0
    for part in rect.split(vertical, at):
        size = part.width() if vertical else part.height()
        if size < smallest:
            score *= SLIVER_WEIGHT
    return score


def _sized_cut(style, rng, rect, vertical):
    """A cut position that leaves a block of one of the style's sizes on one side."""
    cuts = rect.vertical_cuts() if vertical else rect.horizontal_cuts()
    size = rng.choice(style.sizes if vertical else style.heights)
    lo = rect.x0 if vertical else rect.y0
    hi = rect.x1 if vertical else rect.y1
    if vertical and rect.axis:
        if rng.chance(style.axis_corridor / 3):
            return 0
        if rng.chance(0.5):
            want = -((size + 1) // 2)   # leaves a centred block about `size` wide
        else:
            want = lo + size
    else:
        want = lo + size if rng.chance(0.5) else hi - size
    return min(cuts, key=lambda c: (abs(c - want), c))


def _partition(style, rng, forced, x1):
    """Free cells of a partition of the window, or None when the forced cells cannot be met."""
    if style.symmetric:
        root = _Rect(WIN_X0 + 1, WIN_Y0 + 1, 0, WIN_Y1 - 1, axis=True)
        forced = {(-abs(x), y) for x, y in forced}
    else:
        root = _Rect(WIN_X0 + 1, WIN_Y0 + 1, x1 - 1, WIN_Y1 - 1)
    free = _ring(x1)
    forced = {c for c in forced if c not in free}
    stack = [root]
    while stack:
        rect = stack.pop()
        inside = [c for c in forced if rect.contains(c)]
        vcuts, hcuts = rect.vertical_cuts(), rect.horizontal_cuts()
        if inside:
            options = []
            weights = []
            through = {(True, c[0]) for c in inside} | {(False, c[1]) for c in inside}
            for vertical, at in sorted(through):
                if at not in (vcuts if vertical else hcuts):
                    continue
                if not _cut_is_sound(rect, vertical, at, inside):
                    continue
                covered = sum(1 for c in inside if (c[0] if vertical else c[1]) == at)
                bias = style.vertical if vertical else 1 - style.vertical
                options.append((vertical, at))
                weights.append(covered * (0.2 + bias) * _fit(style, rect, vertical, at))
            if not options:
                return None
            vertical, at = rng.weighted(options, weights)
        else:
            w, h = rect.width(), rect.height()
            small = w <= style.max_w and h <= style.max_h
            if (not vcuts and not hcuts) or (small and rng.chance(style.stop)):
                continue
            if not vcuts:
                vertical = False
            elif not hcuts:
                vertical = True
            elif w > style.max_w and h <= style.max_h:
                vertical = True
            elif h > style.max_h and w <= style.max_w:
                vertical = False
            else:
                lean = style.vertical * w / (style.vertical * w + (1 - style.vertical) * h)
                vertical = rng.chance(lean)
            at = _sized_cut(style, rng, rect, vertical)
        free.update(rect.cut_cells(vertical, at))
        stack.extend(rect.split(vertical, at))
    if style.symmetric:
        free |= {(-x, y) for x, y in free}
    return free


def _segments(free):
    """Runs of two-neighbour corridor cells between junctions, each as a sorted tuple."""
    degree = {c: len(free_neighbours(free, c)) for c in free}
    seen = set()
    runs = []
    for cell in sorted(free):
        if degree[cell] != 2 or cell in seen:
            continue
        run = {cell}
        stack = [cell]
        while stack:
            for n in free_neighbours(free, stack.pop()):
                if degree[n] == 2 and n not in run:
                    run.add(n)
                    stack.append(n)
        seen |= run
        runs.append(tuple(sorted(run)))
    return runs


def _on_ring(cell, x1):
    x, y = cell
    return x in (WIN_X0, x1) or y in (WIN_Y0, WIN_Y1)


def _merge(style, rng, free, forced, level_number, x1):
    """Fills in corridor segments one at a time, keeping each only if the maze stays sound."""
    runs = [r for r in _segments(free) if not any(c in forced for c in r)]
    inner = [r for r in runs if not any(_on_ring(c, x1) for c in r)]
    outer = [r for r in runs if all(_on_ring(c, x1) for c in r)]
    rng.shuffle(inner)
    rng.shuffle(outer)
    targets = [(inner, round(style.merges * len(inner))),
               (outer, round(style.ring_merges * len(outer)))]
    for candidates, wanted in targets:
        done = 0
        for run in candidates:
            if done >= wanted:
                break
            fill = set(run)
            if style.symmetric:
                fill |= {(-x, y) for x, y in run}
            if not fill <= free:
                continue   # the mirror half went with an earlier merge
            trial = free - fill
            if candidates is inner and not _merged_block_fits(style, trial, fill, x1):
                continue
            if problems(trial, level_number):
                continue
            free = trial
            done += 1
    return free


def _merged_block_fits(style, free, filled, x1):
    """Whether the block grown by `filled` stays within the style's size. Inner merges run
    before ring merges, so such a block never reaches the outer wall."""
    block = set(filled)
    stack = sorted(filled)
    while stack:
        for n in neighbours(stack.pop()):
            if n in free or n in block or not (WIN_X0 <= n[0] <= x1 and WIN_Y0 <= n[1] <= WIN_Y1):
                continue
            block.add(n)
            if len(block) > style.max_block:
                return False
            stack.append(n)
    return True


def build(style, rng, forced, level_number):
    """A maze for `style`, or None when this draw of the generator cannot make a sound one."""
    x1 = WIN_X1 - 1 if style.symmetric else WIN_X1
    free = _partition(style, rng, forced, x1)
    if free is None or problems(free, level_number):
        return None
    return _merge(style, rng, free, forced, level_number, x1)
