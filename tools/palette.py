"""The four maze colour themes, shared by the tile art and the maze sheet.

Each level group (p, b, o, g) has its own walls and ground. Colours are RGB.
"""
THEMES = {
    # p: violet brick walls on a dark plum road
    "p": {"wall": (150, 70, 190), "wall_light": (205, 140, 235), "wall_dark": (80, 30, 110),
          "ground": (38, 22, 48), "ground_mark": (58, 36, 70)},
    # b: steel-blue walls on a navy road
    "b": {"wall": (50, 110, 210), "wall_light": (130, 185, 255), "wall_dark": (20, 50, 120),
          "ground": (16, 24, 48), "ground_mark": (30, 42, 72)},
    # o: sandstone-orange walls on a dusk-brown road
    "o": {"wall": (220, 120, 40), "wall_light": (255, 190, 110), "wall_dark": (130, 60, 15),
          "ground": (46, 30, 20), "ground_mark": (68, 46, 30)},
    # g: hedge-green walls on a dark moss road
    "g": {"wall": (50, 160, 70), "wall_light": (130, 225, 130), "wall_dark": (20, 85, 35),
          "ground": (18, 38, 24), "ground_mark": (30, 56, 36)},
}

LEVEL_GROUPS = ["p", "b", "o", "g"]
