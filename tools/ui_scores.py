"""Score pop-ups shown where a flag was taken: 100 ... 1000 and the doubled 200 ... 2000.

Digits are a tall face of their own (7 x 10) so a pop-up reads at a glance over any maze: normal
points are white-to-gold, doubled points cyan-to-magenta, both with a dark outline and shadow.
"""
from pngio import Image
import ui_palette as P
from ui_draw import Mask, paint

DIGIT_W = 7
DIGIT_H = 10
DIGIT_GAP = 1

_DIGITS = {
    "0": [".#####.", "###.###", "##...##", "##...##", "##...##",
          "##...##", "##...##", "##...##", "###.###", ".#####."],
    "1": ["...##..", "..###..", ".####..", "...##..", "...##..",
          "...##..", "...##..", "...##..", "...##..", ".######"],
    "2": [".#####.", "##...##", ".....##", ".....##", "....##.",
          "...##..", "..##...", ".##....", "##.....", "#######"],
    "3": [".#####.", "##...##", ".....##", ".....##", "..####.",
          ".....##", ".....##", ".....##", "##...##", ".#####."],
    "4": ["....##.", "...###.", "..####.", ".##.##.", "##..##.",
          "##..##.", "#######", "....##.", "....##.", "....##."],
    "5": ["#######", "##.....", "##.....", "######.", ".....##",
          ".....##", ".....##", ".....##", "##...##", ".#####."],
    "6": [".#####.", "##...##", "##.....", "##.....", "######.",
          "##...##", "##...##", "##...##", "##...##", ".#####."],
    "7": ["#######", ".....##", ".....##", "....##.", "...##..",
          "...##..", "..##...", "..##...", "..##...", "..##..."],
    "8": [".#####.", "##...##", "##...##", "##...##", ".#####.",
          "##...##", "##...##", "##...##", "##...##", ".#####."],
    "9": [".#####.", "##...##", "##...##", "##...##", "##...##",
          ".######", ".....##", ".....##", "##...##", ".#####."],
}

NORMAL_RAMP = [P.WHITE, P.YELLOW_LIGHT, P.YELLOW, P.YELLOW, P.GOLD, P.GOLD, P.ORANGE]
DOUBLED_RAMP = [P.WHITE, P.CYAN_LIGHT, P.CYAN, (120, 170, 255), (190, 110, 245), P.MAGENTA,
                P.MAGENTA]
FLAG_COUNT = 10
POINTS_PER_FLAG = 100


def digits_mask(text, pad, extra=0):
    """The digits' pixels, `pad` clear pixels round them and `extra` more right and below."""
    width = len(text) * (DIGIT_W + DIGIT_GAP) - DIGIT_GAP + 2 * pad + extra
    mask = Mask(width, DIGIT_H + 2 * pad + extra)
    for i, ch in enumerate(text):
        ox = pad + i * (DIGIT_W + DIGIT_GAP)
        for y, row in enumerate(_DIGITS[ch]):
            for x, bit in enumerate(row):
                if bit == "#":
                    mask.put(ox + x, pad + y)
    return mask


def _fill(mask, ramp, pad):
    def colour(x, y):
        return ramp[min(len(ramp) - 1, (y - pad) * len(ramp) // DIGIT_H)]
    return colour


def popup(points, doubled):
    """The pop-up picture for `points`: gradient digits, a dark outline and a drop shadow."""
    pad = 1
    mask = digits_mask(str(points), pad, extra=1)
    img = Image(mask.width, mask.height)
    paint(img, mask.shifted(1, 1).grown(1).minus(mask.grown(1)), P.INK)
    paint(img, mask.outline(1), P.INK)
    paint(img, mask, _fill(mask, DOUBLED_RAMP if doubled else NORMAL_RAMP, pad))
    return img


def pictures():
    out = []
    for n in range(1, FLAG_COUNT + 1):
        points = n * POINTS_PER_FLAG
        out.append((f"Sprites/Scores_{points}.png", popup(points, False)))
        out.append((f"Sprites/Scores_{points}x2.png", popup(2 * points, True)))
    return out
