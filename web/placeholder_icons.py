#!/usr/bin/env python3
"""Stand-in app icons for the page until the project's own icon set is in assets/: the game's
flag sprite, scaled up by whole pixels on the page's black. The maskable icon keeps the flag in
the middle 60 %, inside the circle a launcher may cut.

  placeholder_icons.py ASSETS_DIR OUT_DIR
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import pngio  # noqa: E402

BACKGROUND = (0, 0, 0, 255)
ICONS = {  # file: (size, share of the side the flag may cover)
    "icon-192.png": (192, 0.85),
    "icon-512.png": (512, 0.85),
    "icon-maskable-512.png": (512, 0.6),
    "apple-touch-icon.png": (180, 0.75),
}


def icon(sprite, size, share):
    out = pngio.Image(size, size, BACKGROUND)
    scale = max(1, int(size * share) // max(sprite.width, sprite.height))
    left = (size - sprite.width * scale) // 2
    top = (size - sprite.height * scale) // 2
    for y in range(sprite.height * scale):
        for x in range(sprite.width * scale):
            out.blend(left + x, top + y, sprite.get(x // scale, y // scale))
    return out


def main():
    assets, out_dir = sys.argv[1], sys.argv[2]
    sprite = pngio.read_png(os.path.join(assets, "Sprites", "Flag.png"))
    os.makedirs(out_dir, exist_ok=True)
    for name, (size, share) in ICONS.items():
        pngio.write_png(os.path.join(out_dir, name), icon(sprite, size, share))


if __name__ == "__main__":
    main()
