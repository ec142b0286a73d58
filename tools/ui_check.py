"""Checks of the generated interface assets against what the game relies on.

    python3 tools/ui_check.py [--assets DIR]     # prints problems, exits 1 if there are any

The font atlas and its metrics must agree with each other and with tools/font.py; 9-slice
pictures must be uniform between their borders; tinted bars must be pure grey; every score pop-up
must show the number its name promises; pictures must have the sizes the scenes are laid out for.
"""
import argparse
import os
import shlex
import sys

import font
import ui_scores
import ui_widgets
from pngio import read_png

TOOLS_DIR = os.path.dirname(os.path.abspath(__file__))
DEFAULT_ASSETS = os.path.join(os.path.dirname(TOOLS_DIR), "assets")

EXPECTED_SIZES = {
    "UI/PadUp.png": (96, 96), "UI/PadDown.png": (96, 96),
    "UI/PadLeft.png": (96, 96), "UI/PadRight.png": (96, 96),
    "UI/PadUp_pressed.png": (96, 96), "UI/PadDown_pressed.png": (96, 96),
    "UI/PadLeft_pressed.png": (96, 96), "UI/PadRight_pressed.png": (96, 96),
    "UI/JoystickBase.png": (220, 220), "UI/JoystickKnob.png": (100, 100),
    "UI/SmokeButton.png": (150, 150), "UI/SmokeButton_pressed.png": (150, 150),
    "UI/Settings.png": (80, 80), "UI/SoundOn.png": (80, 80), "UI/SoundOff.png": (80, 80),
    "UI/FuelBar.png": (16, 24), "UI/FuelFrame.png": (260, 36),
    "UI/Panel.png": (48, 48), "UI/Button.png": (48, 48), "UI/Button_pressed.png": (48, 48),
    "UI/ToggleOn.png": (64, 64), "UI/ToggleOff.png": (64, 64),
    "UI/SliderTrack.png": (32, 16), "UI/SliderHandle.png": (40, 40),
    "UI/ProgressFrame.png": (32, 32), "UI/ProgressFill.png": (16, 16),
    "UI/RadarFrame.png": (48, 48), "UI/Close.png": (64, 64),
    "Title/Logo.png": (640, 200), "Title/Background.png": (480, 270),
    "Title/TitleRock.png": (96, 96),
    "Ads/HouseBanner.png": (640, 100), "Ads/HouseInterstitial.png": (960, 540),
}

PRESSED_PAIRS = [("UI/PadUp.png", "UI/PadUp_pressed.png"),
                 ("UI/PadDown.png", "UI/PadDown_pressed.png"),
                 ("UI/PadLeft.png", "UI/PadLeft_pressed.png"),
                 ("UI/PadRight.png", "UI/PadRight_pressed.png"),
                 ("UI/SmokeButton.png", "UI/SmokeButton_pressed.png"),
                 ("UI/Button.png", "UI/Button_pressed.png"),
                 ("UI/ToggleOn.png", "UI/ToggleOff.png"),
                 ("UI/SoundOn.png", "UI/SoundOff.png")]

TINTED_BARS = ["UI/FuelBar.png", "UI/ProgressFill.png"]
POPUP_HEIGHTS = range(12, 15)
POPUP_MAX_WIDTH = 64
AD_KEYS = ("app_id", "banner_unit", "interstitial_unit")
AD_PREFIX = "ca-app-pub-"


def parse_fnt(text):
    """BMFont text format: one tag a line followed by key=value pairs (values may be quoted)."""
    info = {"glyphs": {}}
    for line in text.splitlines():
        parts = shlex.split(line)
        if not parts:
            continue
        tag, fields = parts[0], {}
        for part in parts[1:]:
            key, _, value = part.partition("=")
            fields[key] = int(value) if value.lstrip("-").isdigit() else value
        if tag == "char":
            info["glyphs"][fields["id"]] = fields
        else:
            info[tag] = fields
    return info


def _lit(image, x, y):
    return image.get(x, y)[3] > 0


def check_font(assets_dir):
    problems = []
    fnt_path = os.path.join(assets_dir, "Fonts", "arcade.fnt")
    with open(fnt_path) as f:
        metrics = parse_fnt(f.read())
    atlas = read_png(os.path.join(assets_dir, "Fonts", metrics["page"]["file"]))
    common = metrics["common"]
    if (common["scaleW"], common["scaleH"]) != (atlas.width, atlas.height):
        problems.append(f"arcade.fnt: scaleW/scaleH {common['scaleW']}x{common['scaleH']} "
                        f"but the atlas is {atlas.width}x{atlas.height}")
    if common["lineHeight"] != font.LINE_HEIGHT or common["base"] != font.BASE:
        problems.append("arcade.fnt: lineHeight/base disagree with tools/font.py")
    chars = metrics["glyphs"]
    missing = [c for c in range(32, 127) if c not in chars]
    if missing:
        problems.append(f"arcade.fnt: no entry for codes {missing}")
    covered = set()
    for code, ch in sorted(chars.items()):
        x0, y0, w, h = ch["x"], ch["y"], ch["width"], ch["height"]
        if x0 < 0 or y0 < 0 or x0 + w > atlas.width or y0 + h > atlas.height:
            problems.append(f"arcade.fnt: char {code} lies outside the atlas")
            continue
        cells = {(x, y) for x in range(x0, x0 + w) for y in range(y0, y0 + h)}
        if cells & covered:
            problems.append(f"arcade.fnt: char {code} overlaps another glyph")
        covered |= cells
        if ch["xadvance"] != font.advance(chr(code)):
            problems.append(f"arcade.fnt: char {code} advances {ch['xadvance']}, "
                            f"tools/font.py says {font.advance(chr(code))}")
        rows = font.glyph_rows(chr(code)) or []
        for y in range(h):
            for x in range(w):
                want = y < len(rows) and x < len(rows[y]) and rows[y][x] == "#"
                if _lit(atlas, x0 + x, y0 + y) != want:
                    problems.append(f"arcade.png: glyph {code} differs from tools/font.py "
                                    f"at ({x}, {y})")
                    break
            else:
                continue
            break
    for y in range(atlas.height):
        for x in range(atlas.width):
            r, g, b, a = atlas.get(x, y)
            if a and (r, g, b) != (255, 255, 255):
                problems.append(f"arcade.png: pixel ({x}, {y}) is not white, so tints go wrong")
                return problems
            if a and (x, y) not in covered:
                problems.append(f"arcade.png: lit pixel ({x}, {y}) belongs to no glyph")
                return problems
    seen = {}
    for code in range(33, 127):
        key = tuple(font.glyph_rows(chr(code)))
        if key in seen:
            problems.append(f"font: {chr(code)!r} and {chr(seen[key])!r} look the same")
        seen[key] = code
    return problems


def check_sizes(assets_dir, images):
    problems = []
    for rel, size in EXPECTED_SIZES.items():
        image = images.get(rel)
        if image is None:
            problems.append(f"{rel}: missing")
        elif (image.width, image.height) != size:
            problems.append(f"{rel}: {image.width}x{image.height}, expected {size[0]}x{size[1]}")
    return problems


def check_nine_slices(images):
    problems = []
    for rel, (left, top, right, bottom) in ui_widgets.NINE_SLICE.items():
        image = images.get(rel)
        if image is None:
            continue
        if left + right >= image.width or top + bottom >= image.height:
            problems.append(f"{rel}: borders leave no middle to stretch")
            continue
        rows = [bytes(image.pixels[y * image.width * 4:(y + 1) * image.width * 4])
                for y in range(top, image.height - bottom)]
        if any(row != rows[0] for row in rows):
            problems.append(f"{rel}: rows between the borders differ, stretching shows seams")
        columns = [tuple(image.get(x, y) for y in range(image.height))
                   for x in range(left, image.width - right)]
        if any(col != columns[0] for col in columns):
            problems.append(f"{rel}: columns between the borders differ, stretching shows seams")
    return problems


def check_tinted_bars(images):
    problems = []
    for rel in TINTED_BARS:
        image = images.get(rel)
        if image is None:
            continue
        for y in range(image.height):
            row = {image.get(x, y) for x in range(image.width)}
            if len(row) != 1:
                problems.append(f"{rel}: row {y} is not one colour, stretching changes it")
                break
            r, g, b, a = row.pop()
            if not (r == g == b) or a != 255:
                problems.append(f"{rel}: row {y} is not opaque grey, the tint would shift")
                break
        if image.get(0, 0)[:3] != (255, 255, 255):
            problems.append(f"{rel}: the top edge should be pure white")
    return problems


def check_popups(images):
    problems = []
    fills = set(ui_scores.NORMAL_RAMP) | set(ui_scores.DOUBLED_RAMP)
    for n in range(1, ui_scores.FLAG_COUNT + 1):
        for suffix, points in (("", n * 100), ("x2", n * 200)):
            rel = f"Sprites/Scores_{n * 100}{suffix}.png"
            image = images.get(rel)
            if image is None:
                problems.append(f"{rel}: missing")
                continue
            if image.height not in POPUP_HEIGHTS or image.width > POPUP_MAX_WIDTH:
                problems.append(f"{rel}: {image.width}x{image.height} is not pop-up sized")
            want = ui_scores.digits_mask(str(points), 1, extra=1)
            got = {(x, y) for y in range(image.height) for x in range(image.width)
                   if image.get(x, y)[:3] in fills and image.get(x, y)[3] == 255}
            if (want.width, want.height) != (image.width, image.height) or \
                    got != set(want.pixels()):
                problems.append(f"{rel}: does not show {points}")
    return problems


def check_pairs(images):
    problems = []
    for a, b in PRESSED_PAIRS:
        if a in images and b in images and images[a].pixels == images[b].pixels:
            problems.append(f"{b}: identical to {a}, the player would see no change")
    return problems


def check_ads_config(assets_dir):
    path = os.path.join(assets_dir, "Ads", "ads.cfg")
    if not os.path.exists(path):
        return ["Ads/ads.cfg: missing"]
    values = {}
    with open(path) as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                key, _, value = line.partition("=")
                values[key.strip()] = value.strip()
    return [f"Ads/ads.cfg: {key} missing or not an ad network id" for key in AD_KEYS
            if not values.get(key, "").startswith(AD_PREFIX)]


def load_images(assets_dir):
    images = {}
    for folder in ("UI", "Title", "Ads", "Sprites"):
        root = os.path.join(assets_dir, folder)
        if not os.path.isdir(root):
            continue
        for name in sorted(os.listdir(root)):
            if name.endswith(".png") and (folder != "Sprites" or name.startswith("Scores_")):
                images[f"{folder}/{name}"] = read_png(os.path.join(root, name))
    return images


def check_all(assets_dir):
    images = load_images(assets_dir)
    return (check_font(assets_dir) + check_sizes(assets_dir, images) +
            check_nine_slices(images) + check_tinted_bars(images) + check_popups(images) +
            check_pairs(images) + check_ads_config(assets_dir))


def main():
    parser = argparse.ArgumentParser(description="Checks the generated interface assets.")
    parser.add_argument("--assets", default=DEFAULT_ASSETS)
    args = parser.parse_args()
    problems = check_all(args.assets)
    for problem in problems:
        print(problem)
    print(f"{len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
