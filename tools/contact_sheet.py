#!/usr/bin/env python3
"""Writes docs/contact-sheet.png: every PNG under assets/, grouped by folder, each on a checkered
backdrop with its path and size written under it. Small pictures are enlarged with nearest
sampling so their pixels can be judged. New files and folders are picked up by scanning.

    python3 tools/contact_sheet.py [--assets DIR] [--out FILE]
"""
import argparse
import os
import re
import sys

import font
import ui_palette as P
from pngio import Image, read_png, write_png
from ui_text import GOLD_RAMP, fancy_text

TOOLS_DIR = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(TOOLS_DIR)

SHEET_WIDTH = 2000
MARGIN = 24
GAP = 16
LABEL_GAP = 4
HEADING_SCALE = 3
HEADING_SPACE = 18
CHECK = 12                      # checker square on screen, in sheet pixels
FOLDER_ORDER = ["Title", "UI", "Sprites", "Tiles", "Fonts", "Ads"]

BACKGROUND = (26, 26, 34)
CHECK_A = (48, 48, 60)
CHECK_B = (60, 60, 76)
FRAME = (90, 90, 110)
LABEL = (230, 230, 240)
LABEL_DIM = (150, 150, 170)


def scale_for(width, height):
    """Enlarges small pictures so their pixels show, and keeps big ones within the sheet."""
    longest = max(width, height)
    if longest <= 40:
        scale = 4
    elif longest <= 80:
        scale = 3
    elif longest <= 500:
        scale = 2
    else:
        scale = 1
    while scale > 1 and width * scale > SHEET_WIDTH - 2 * MARGIN:
        scale -= 1
    return scale


def natural_key(name):
    return [int(part) if part.isdigit() else part.lower() for part in re.split(r"(\d+)", name)]


def collect(assets_dir):
    """{folder: [relative paths]} for every PNG below assets/, by its top-level folder."""
    groups = {}
    for dirpath, dirnames, filenames in os.walk(assets_dir):
        dirnames.sort()
        for name in filenames:
            if not name.lower().endswith(".png"):
                continue
            rel = os.path.relpath(os.path.join(dirpath, name), assets_dir).replace(os.sep, "/")
            folder = rel.split("/")[0] if "/" in rel else "."
            groups.setdefault(folder, []).append(rel)
    for paths in groups.values():
        paths.sort(key=natural_key)
    order = [f for f in FOLDER_ORDER if f in groups]
    order += sorted(f for f in groups if f not in FOLDER_ORDER)
    return [(folder, groups[folder]) for folder in order]


def tile(picture, scale):
    """The picture over a checkered backdrop, enlarged by `scale` (nearest sampling)."""
    w, h = picture.width, picture.height
    square = max(1, CHECK // scale)
    out = Image(w, h)
    src = picture.pixels
    dst = out.pixels
    for y in range(h):
        for x in range(w):
            i = (y * w + x) * 4
            back = CHECK_A if ((x // square) + (y // square)) % 2 == 0 else CHECK_B
            a = src[i + 3]
            if a == 255:
                dst[i:i + 4] = src[i:i + 4]
                continue
            f = a / 255.0
            dst[i] = int(src[i] * f + back[0] * (1 - f) + 0.5)
            dst[i + 1] = int(src[i + 1] * f + back[1] * (1 - f) + 0.5)
            dst[i + 2] = int(src[i + 2] * f + back[2] * (1 - f) + 0.5)
            dst[i + 3] = 255
    if scale == 1:
        return out
    big = Image(w * scale, h * scale)
    stride = w * 4
    for y in range(h):
        row = out.pixels[y * stride:(y + 1) * stride]
        wide = bytearray()
        for x in range(w):
            wide += row[x * 4:x * 4 + 4] * scale
        for k in range(scale):
            start = (y * scale + k) * stride * scale
            big.pixels[start:start + stride * scale] = wide
    return big


def blit(sheet, picture, ox, oy):
    """Copies an opaque picture into the sheet row by row."""
    stride = picture.width * 4
    for y in range(picture.height):
        start = ((oy + y) * sheet.width + ox) * 4
        sheet.pixels[start:start + stride] = picture.pixels[y * stride:(y + 1) * stride]


def frame(sheet, x, y, w, h, colour):
    sheet.fill_rect(x - 1, y - 1, w + 2, 1, colour)
    sheet.fill_rect(x - 1, y + h, w + 2, 1, colour)
    sheet.fill_rect(x - 1, y, 1, h, colour)
    sheet.fill_rect(x + w, y, 1, h, colour)


def layout(groups, assets_dir):
    """Places every picture; returns the placements and the sheet height."""
    placed = []
    y = MARGIN
    for folder, paths in groups:
        heading = f"{folder}/  ({len(paths)})"
        placed.append(("heading", heading, MARGIN, y))
        y += font.CAP_HEIGHT * HEADING_SCALE + HEADING_SPACE
        x, row_h = MARGIN, 0
        for rel in paths:
            picture = read_png(os.path.join(assets_dir, rel))
            scale = scale_for(picture.width, picture.height)
            size = f"{picture.width}x{picture.height}" + (f"  x{scale}" if scale > 1 else "")
            w = max(picture.width * scale, font.text_width(rel), font.text_width(size))
            h = picture.height * scale + LABEL_GAP + 2 * font.LINE_HEIGHT
            if x > MARGIN and x + w > SHEET_WIDTH - MARGIN:
                x, y = MARGIN, y + row_h + GAP
                row_h = 0
            placed.append(("picture", (rel, picture, scale, size), x, y))
            x += w + GAP
            row_h = max(row_h, h)
        y += row_h + GAP * 2
    return placed, y + MARGIN - GAP


def build_sheet(assets_dir):
    groups = collect(assets_dir)
    placed, height = layout(groups, assets_dir)
    sheet = Image(SHEET_WIDTH, max(height, 2 * MARGIN), (*BACKGROUND, 255))
    for kind, what, x, y in placed:
        if kind == "heading":
            fancy_text(sheet, x, y, what, HEADING_SCALE, GOLD_RAMP, P.INK, 1, 1)
            line_y = y + font.CAP_HEIGHT * HEADING_SCALE + 6
            sheet.fill_rect(x, line_y, SHEET_WIDTH - 2 * MARGIN, 2, (*FRAME, 255))
            continue
        rel, picture, scale, size = what
        big = tile(picture, scale)
        blit(sheet, big, x, y)
        frame(sheet, x, y, big.width, big.height, FRAME)
        label_y = y + big.height + LABEL_GAP
        font.draw_text(sheet, x, label_y, rel, LABEL)
        font.draw_text(sheet, x, label_y + font.LINE_HEIGHT, size, LABEL_DIM)
    return sheet, sum(len(paths) for _, paths in groups)


def main():
    parser = argparse.ArgumentParser(description="Writes the contact sheet of every picture.")
    parser.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    parser.add_argument("--out", default=os.path.join(ROOT, "docs", "contact-sheet.png"))
    args = parser.parse_args()
    sheet, count = build_sheet(args.assets)
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    write_png(args.out, sheet)
    print(f"{args.out}: {count} pictures, {sheet.width} x {sheet.height}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
