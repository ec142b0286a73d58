"""The project's arcade bitmap font: glyphs, text drawing and text measuring for the tools.

Every glyph sits in an 8 x 10 cell: capitals and digits are 7 px tall on rows 0..6 with the
baseline under row 6, lower-case descenders use rows 7..8, row 9 is line spacing. Vertical
strokes are 2 px wide so the face stays bold on a phone. A glyph's advance is its width plus one
pixel of spacing; digits are all 7 px wide so scores do not jitter as they count.

    draw_text(image, x, y, text, rgba, scale=1)    # (x, y) is the top-left of the first cell
    text_width(text, scale=1)                      # pixels covered by the widest line
"""

CELL_W = 8
CELL_H = 10
BASE = 7          # rows above the baseline
LINE_HEIGHT = 10
CAP_HEIGHT = 7
SPACING = 1       # blank columns after each glyph
SPACE_ADVANCE = 4
FIRST_CODE = 32
LAST_CODE = 127   # 127 is the solid "unknown character" box
ATLAS_COLUMNS = 16
ATLAS_ROWS = 6


def _rows(text):
    return [line for line in text.strip("\n").split("\n")]


def _mirror(rows):
    return [row[::-1] for row in rows]


def _at(top, rows):
    """Places glyph rows starting at cell row `top` (for punctuation that sits low or mid)."""
    width = len(rows[0])
    return ["." * width] * top + rows


_GLYPHS = {
    "A": """
..###..
.##.##.
##...##
##...##
#######
##...##
##...##""",
    "B": """
######.
##...##
##...##
######.
##...##
##...##
######.""",
    "C": """
..####.
.##..##
##.....
##.....
##.....
.##..##
..####.""",
    "D": """
#####..
##..##.
##...##
##...##
##...##
##..##.
#####..""",
    "E": """
#######
##.....
##.....
######.
##.....
##.....
#######""",
    "F": """
#######
##.....
##.....
######.
##.....
##.....
##.....""",
    "G": """
..#####
.##....
##.....
##..###
##...##
.##..##
..#####""",
    "H": """
##...##
##...##
##...##
#######
##...##
##...##
##...##""",
    "I": """
######
..##..
..##..
..##..
..##..
..##..
######""",
    "J": """
....###
.....##
.....##
.....##
##...##
##...##
.#####.""",
    "K": """
##...##
##..##.
##.##..
####...
#####..
##.###.
##..###""",
    "L": """
##.....
##.....
##.....
##.....
##.....
##.....
#######""",
    "M": """
##...##
###.###
#######
#######
##.#.##
##...##
##...##""",
    "N": """
##...##
###..##
####.##
#######
##.####
##..###
##...##""",
    "O": """
.#####.
##...##
##...##
##...##
##...##
##...##
.#####.""",
    "P": """
######.
##...##
##...##
##...##
######.
##.....
##.....""",
    "Q": """
.#####.
##...##
##...##
##...##
##.####
##..##.
.###.##""",
    "R": """
######.
##...##
##...##
##..###
#####..
##.###.
##..###""",
    "S": """
.####..
##..##.
##.....
.#####.
.....##
##...##
.#####.""",
    "T": """
######
..##..
..##..
..##..
..##..
..##..
..##..""",
    "U": """
##...##
##...##
##...##
##...##
##...##
##...##
.#####.""",
    "V": """
##...##
##...##
##...##
###.###
.#####.
..###..
...#...""",
    "W": """
##...##
##...##
##.#.##
#######
#######
###.###
##...##""",
    "X": """
##...##
###.###
.#####.
..###..
.#####.
###.###
##...##""",
    "Y": """
##..##
##..##
##..##
.####.
..##..
..##..
..##..""",
    "Z": """
#######
....###
...###.
..###..
.###...
###....
#######""",
    "0": """
..###..
.##.##.
##...##
##...##
##...##
.##.##.
..###..""",
    "1": """
...##..
..###..
...##..
...##..
...##..
...##..
.######""",
    "2": """
.#####.
##...##
.....##
...###.
.####..
###....
#######""",
    "3": """
#######
....##.
...##..
..####.
.....##
##...##
.#####.""",
    "4": """
...###.
..####.
.##.##.
##..##.
#######
....##.
....##.""",
    "5": """
######.
##.....
######.
.....##
.....##
##...##
.#####.""",
    "6": """
..####.
.##....
##.....
######.
##...##
##...##
.#####.""",
    "7": """
#######
##...##
....##.
...##..
..##...
..##...
..##...""",
    "8": """
.#####.
##...##
##...##
.#####.
##...##
##...##
.#####.""",
    "9": """
.#####.
##...##
##...##
.######
.....##
....##.
.####..""",
    "a": """
......
......
.####.
....##
.#####
##..##
.#####""",
    "b": """
##....
##....
#####.
##..##
##..##
##..##
#####.""",
    "c": """
.....
.....
.####
##...
##...
##...
.####""",
    "d": """
....##
....##
.#####
##..##
##..##
##..##
.#####""",
    "e": """
......
......
.####.
##..##
######
##....
.####.""",
    "f": """
..###
.##..
####.
.##..
.##..
.##..
.##..""",
    "g": """
......
......
.#####
##..##
##..##
##..##
.#####
....##
.####.""",
    "h": """
##....
##....
#####.
##..##
##..##
##..##
##..##""",
    "i": """
##
..
##
##
##
##
##""",
    "j": """
..##
....
..##
..##
..##
..##
..##
..##
###.""",
    "k": """
##....
##....
##..##
##.##.
####..
##.##.
##..##""",
    "l": """
##.
##.
##.
##.
##.
##.
.##""",
    "m": """
.......
.......
######.
##.#.##
##.#.##
##.#.##
##.#.##""",
    "n": """
......
......
#####.
##..##
##..##
##..##
##..##""",
    "o": """
......
......
.####.
##..##
##..##
##..##
.####.""",
    "p": """
......
......
#####.
##..##
##..##
##..##
#####.
##....
##....""",
    "q": """
......
......
.#####
##..##
##..##
##..##
.#####
....##
....##""",
    "r": """
......
......
##.###
####..
##....
##....
##....""",
    "s": """
......
......
.#####
##....
.####.
....##
#####.""",
    "t": """
.##..
.##..
#####
.##..
.##..
.##..
..###""",
    "u": """
......
......
##..##
##..##
##..##
##..##
.#####""",
    "v": """
......
......
##..##
##..##
##..##
.####.
..##..""",
    "w": """
.......
.......
##...##
##.#.##
##.#.##
#######
.##.##.""",
    "x": """
......
......
##..##
.####.
..##..
.####.
##..##""",
    "y": """
......
......
##..##
##..##
##..##
##..##
.#####
....##
.####.""",
    "z": """
......
......
######
...##.
..##..
.##...
######""",
    "!": """
##
##
##
##
##
..
##""",
    '"': """
##.##
##.##
##.##""",
    "#": """
.##.##.
.##.##.
#######
.##.##.
#######
.##.##.
.##.##.""",
    "$": """
...#...
.######
##.#...
.#####.
...#.##
######.
...#...""",
    "%": """
##...#.
##..##.
...##..
..##...
.##....
##..##.
#...##.""",
    "&": """
.###...
##.##..
.###...
.###.##
##.###.
##..##.
.###.##""",
    "'": """
##
##
.#""",
    "(": """
..##
.##.
##..
##..
##..
.##.
..##""",
    "*": """
.......
.##.##.
..###..
#######
..###..
.##.##.
.......""",
    "+": """
......
..##..
..##..
######
..##..
..##..
......""",
    ",": "\n".join(_at(5, [".##", ".##", "##."])),
    "-": "\n".join(_at(3, ["######"])),
    ".": "\n".join(_at(5, ["##", "##"])),
    "/": """
.....##
....##.
...##..
..##...
.##....
##.....
#......""",
    ":": """
..
##
##
..
..
##
##""",
    ";": """
...
.##
.##
...
...
.##
.##
##.""",
    "<": """
...##
..##.
.##..
##...
.##..
..##.
...##""",
    "=": "\n".join(_at(2, ["######", "......", "######"])),
    "?": """
.#####.
##...##
....###
...###.
..##...
.......
..##...""",
    "@": """
.#####.
##...##
##.####
##.##.#
##.####
##.....
.#####.""",
    "[": """
####
##..
##..
##..
##..
##..
####""",
    "^": """
..##..
.####.
##..##""",
    "_": "\n".join(_at(8, ["#######"])),
    "`": """
##.
.##""",
    "{": """
..###
.##..
.##..
##...
.##..
.##..
..###""",
    "|": "\n".join(["##"] * 9),
    "~": "\n".join(_at(2, [".###.##", "##.###."])),
    "\x7f": "\n".join(["#######"] * 7),
}

_MIRRORED = {")": "(", ">": "<", "\\": "/", "]": "[", "}": "{"}
for _right, _left in _MIRRORED.items():
    _GLYPHS[_right] = "\n".join(_mirror(_rows(_GLYPHS[_left])))


def _build_table():
    table = {}
    for char, art in _GLYPHS.items():
        rows = _rows(art)
        width = len(rows[0])
        if any(len(row) != width for row in rows) or len(rows) > CELL_H or width > CELL_W:
            raise ValueError(f"glyph {char!r} has a malformed bitmap")
        table[char] = rows
    return table


GLYPHS = _build_table()


def glyph_rows(char):
    """The glyph's bitmap rows ('#' lit), or None for the space (and for codes with no glyph)."""
    return GLYPHS.get(char)


def glyph_width(char):
    rows = GLYPHS.get(char)
    return len(rows[0]) if rows else SPACE_ADVANCE - SPACING


def advance(char):
    """Pixels the pen moves after drawing `char` at scale 1. Unknown characters use the box."""
    if char == " ":
        return SPACE_ADVANCE
    if char not in GLYPHS:
        char = "\x7f"
    return glyph_width(char) + SPACING


def _line_width(line):
    if not line:
        return 0
    return sum(advance(c) for c in line) - SPACING


def text_width(text, scale=1):
    """Width in pixels of the widest line of `text`, without the trailing spacing."""
    return max(_line_width(line) for line in text.split("\n")) * scale


def text_height(text, scale=1):
    """Height in pixels from the top of the first line to the baseline of the last."""
    lines = text.split("\n")
    return ((len(lines) - 1) * LINE_HEIGHT + CAP_HEIGHT) * scale


def draw_text(image, x, y, text, rgba, scale=1):
    """Draws `text` with its first cell's top-left at (x, y); '\\n' starts a new line."""
    pen_y = y
    for line in text.split("\n"):
        pen_x = x
        for char in line:
            rows = GLYPHS.get(char if char == " " or char in GLYPHS else "\x7f")
            if rows:
                for gy, row in enumerate(rows):
                    for gx, bit in enumerate(row):
                        if bit == "#":
                            image.fill_rect(pen_x + gx * scale, pen_y + gy * scale, scale, scale,
                                            rgba)
            pen_x += advance(char) * scale
        pen_y += LINE_HEIGHT * scale


def draw_text_outlined(image, x, y, text, rgba, outline_rgba, scale=1, thickness=1):
    """Draws `text` with a solid outline `thickness` source pixels wide on all eight sides."""
    mask = text_mask(text, scale)
    pad = thickness * scale
    for my in range(mask.height):
        for mx in range(mask.width):
            if not mask.lit(mx, my):
                continue
            image.fill_rect(x + mx - pad, y + my - pad, 2 * pad + 1, 2 * pad + 1, outline_rgba)
    draw_text(image, x, y, text, rgba, scale)


class TextMask:
    """Lit pixels of a rendered text, for outlines, shadows and gradients."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self._bits = bytearray(width * height)

    def lit(self, x, y):
        return 0 <= x < self.width and 0 <= y < self.height and self._bits[y * self.width + x]

    def mark(self, x, y):
        if 0 <= x < self.width and 0 <= y < self.height:
            self._bits[y * self.width + x] = 1

    def pixels(self):
        w = self.width
        return [(i % w, i // w) for i, b in enumerate(self._bits) if b]


def text_mask(text, scale=1):
    lines = text.split("\n")
    mask = TextMask(max(text_width(text, scale), 1), len(lines) * LINE_HEIGHT * scale)
    pen_y = 0
    for line in lines:
        pen_x = 0
        for char in line:
            rows = GLYPHS.get(char if char == " " or char in GLYPHS else "\x7f")
            for gy, row in enumerate(rows or []):
                for gx, bit in enumerate(row):
                    if bit == "#":
                        for sy in range(scale):
                            for sx in range(scale):
                                mask.mark(pen_x + gx * scale + sx, pen_y + gy * scale + sy)
            pen_x += advance(char) * scale
        pen_y += LINE_HEIGHT * scale
    return mask


def missing_printable():
    """Printable ASCII characters with no glyph (the space needs none); empty when complete."""
    return [chr(c) for c in range(33, 127) if chr(c) not in GLYPHS]
