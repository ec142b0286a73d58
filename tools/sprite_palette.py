"""The sprite palette: a few short colour ramps, dark to light, shared by every picture.

Keeping all sprites on these ramps is what makes cars, flags and effects look like one game.
"""

OUTLINE = (22, 18, 34)          # near-black with a violet cast, used for every dark outline
OUTLINE_RED = (44, 10, 18)      # the red car's outline, a shade warmer

BLUE = [(18, 42, 112), (30, 84, 200), (58, 138, 250), (140, 204, 255)]
WHITE = [(120, 132, 168), (188, 200, 226), (238, 244, 255), (255, 255, 255)]
RED = [(96, 12, 24), (168, 22, 30), (226, 48, 40), (255, 116, 84)]
TYRE = [(30, 28, 38), (52, 50, 62), (88, 86, 100)]
GLASS = [(24, 30, 58), (46, 70, 122), (112, 162, 222), (214, 238, 255)]
DARK_GLASS = [(16, 12, 24), (34, 28, 46), (70, 64, 92), (150, 150, 180)]
YELLOW = [(150, 82, 8), (230, 150, 16), (255, 214, 40), (255, 248, 160)]
ORANGE = [(140, 48, 10), (220, 96, 18), (255, 150, 40), (255, 206, 110)]
GREEN = [(14, 88, 44), (34, 160, 62), (96, 222, 88), (196, 255, 160)]
MAGENTA = [(100, 14, 86), (184, 32, 150), (246, 76, 200), (255, 170, 236)]
STEEL = [(62, 64, 80), (118, 122, 140), (176, 182, 198), (236, 240, 248)]
# Warm brown, the title's boulder and the maze's alike, far from the smoke's cool greys.
STONE = [(48, 34, 34), (84, 62, 56), (122, 94, 78), (162, 130, 104), (206, 180, 148)]
SMOKE_OUTLINE = (64, 70, 96)
SMOKE = [(96, 104, 126), (152, 160, 180), (204, 210, 224), (242, 246, 252)]
FIRE = [(110, 20, 16), (200, 44, 20), (250, 110, 20), (255, 186, 40), (255, 240, 150),
        (255, 255, 255)]
ASH = [(34, 30, 38), (60, 54, 62), (92, 86, 94), (130, 124, 130)]
SHADOW = (0, 0, 0, 96)          # soft ground shadow under standing objects
