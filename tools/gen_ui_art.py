#!/usr/bin/env python3
"""Writes the font, interface, score pop-up, title and ad pictures under assets/, then checks them.

    python3 tools/gen_ui_art.py [--assets DIR]

Output is deterministic: the same sources always give byte-identical files.
"""
import argparse
import os
import sys

import ui_ads
import ui_check
import ui_controls
import ui_font_atlas
import ui_scores
import ui_title
import ui_widgets
from pngio import write_png

TOOLS_DIR = os.path.dirname(os.path.abspath(__file__))
DEFAULT_ASSETS = os.path.join(os.path.dirname(TOOLS_DIR), "assets")


def _write_picture(assets_dir, rel_path, image):
    path = os.path.join(assets_dir, rel_path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    write_png(path, image)
    print(f"{rel_path:34} {image.width:4} x {image.height:<4}")


def generate(assets_dir):
    for rel_path in ui_font_atlas.write_font(assets_dir):
        print(f"{rel_path:34} font")
    for module in (ui_controls, ui_widgets, ui_scores, ui_title, ui_ads):
        for rel_path, image in module.pictures():
            _write_picture(assets_dir, rel_path, image)
    for rel_path, text in ui_ads.text_files():
        path = os.path.join(assets_dir, rel_path)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", newline="\n") as f:
            f.write(text)
        print(f"{rel_path:34} config")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=DEFAULT_ASSETS, help="assets folder to write into")
    args = parser.parse_args()
    generate(args.assets)
    problems = ui_check.check_all(args.assets)
    for problem in problems:
        print(f"CHECK FAILED: {problem}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
