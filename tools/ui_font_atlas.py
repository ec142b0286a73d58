"""Writes the font atlas (white glyphs the game tints) and its BMFont text metrics."""
import os

import font
from pngio import Image, write_png

WHITE = (255, 255, 255, 255)
FACE_NAME = "Flag Runner Arcade"
ATLAS_FILE = "arcade.png"


def _cell_origin(code):
    index = code - font.FIRST_CODE
    return (index % font.ATLAS_COLUMNS) * font.CELL_W, (index // font.ATLAS_COLUMNS) * font.CELL_H


def build_atlas():
    atlas = Image(font.ATLAS_COLUMNS * font.CELL_W, font.ATLAS_ROWS * font.CELL_H)
    for code in range(font.FIRST_CODE, font.LAST_CODE + 1):
        rows = font.glyph_rows(chr(code))
        x0, y0 = _cell_origin(code)
        for gy, row in enumerate(rows or []):
            for gx, bit in enumerate(row):
                if bit == "#":
                    atlas.set(x0 + gx, y0 + gy, WHITE)
    return atlas


def build_metrics(atlas):
    count = font.LAST_CODE - font.FIRST_CODE + 1
    lines = [
        f'info face="{FACE_NAME}" size={font.CELL_H} bold=1 italic=0 charset="" unicode=0 '
        f'stretchH=100 smooth=0 aa=1 padding=0,0,0,0 spacing=0,0',
        f"common lineHeight={font.LINE_HEIGHT} base={font.BASE} scaleW={atlas.width} "
        f"scaleH={atlas.height} pages=1 packed=0",
        f'page id=0 file="{ATLAS_FILE}"',
        f"chars count={count}",
    ]
    for code in range(font.FIRST_CODE, font.LAST_CODE + 1):
        x0, y0 = _cell_origin(code)
        char = chr(code)
        width = font.glyph_width(char) if code != 32 else 0
        lines.append(
            f"char id={code} x={x0} y={y0} width={width} height={font.CELL_H} xoffset=0 "
            f"yoffset=0 xadvance={font.advance(char)} page=0 chnl=15")
    return "\n".join(lines) + "\n"


def write_font(assets_dir):
    out_dir = os.path.join(assets_dir, "Fonts")
    os.makedirs(out_dir, exist_ok=True)
    atlas = build_atlas()
    write_png(os.path.join(out_dir, ATLAS_FILE), atlas)
    with open(os.path.join(out_dir, "arcade.fnt"), "w", newline="\n") as f:
        f.write(build_metrics(atlas))
    return [os.path.join("Fonts", ATLAS_FILE), os.path.join("Fonts", "arcade.fnt")]
