"""The interface palette: one small set of colours shared by every UI, title and ad picture."""

INK = (16, 12, 34)             # outlines and the darkest shadow
NIGHT = (22, 20, 52)
NAVY = (34, 34, 82)
NAVY_MID = (52, 54, 120)
NAVY_LIGHT = (86, 92, 172)
STEEL = (132, 146, 210)
SILVER = (196, 206, 236)
WHITE = (255, 255, 255)

YELLOW_LIGHT = (255, 246, 160)
YELLOW = (255, 222, 40)
GOLD = (255, 168, 24)
ORANGE = (238, 104, 28)
RED = (226, 38, 50)
RED_DARK = (136, 18, 44)
MAROON = (74, 10, 36)

CYAN_LIGHT = (190, 250, 255)
CYAN = (64, 214, 255)
BLUE = (38, 112, 236)
BLUE_DARK = (22, 50, 148)
MAGENTA = (236, 58, 186)
MAGENTA_DARK = (120, 20, 110)

GREEN_LIGHT = (170, 255, 140)
GREEN = (64, 204, 84)
GREEN_DARK = (22, 106, 52)

SMOKE_LIGHT = (244, 240, 252)
SMOKE = (198, 192, 222)
SMOKE_DARK = (128, 120, 168)

ROCK_LIGHT = (200, 176, 150)
ROCK = (150, 124, 104)
ROCK_MID = (110, 88, 78)
ROCK_DARK = (70, 54, 56)

# Translucent button bodies for the touch controls, so the maze shows through.
GLASS_ALPHA = 120
GLASS_PRESSED_ALPHA = 175
