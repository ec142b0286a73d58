#!/usr/bin/env python3
"""Writes the game's sprites and maze tile sheets under assets/.

Cars, flags, rock, smoke puff, explosion, banner pictures and radar markers go to
assets/Sprites/, one maze tile sheet per level group to assets/Tiles/. Output is the same on
every run. Prints one line per file written.

Usage: python3 gen_sprites.py [--out ASSETS_DIR] [--check]
"""
import argparse
import os
import sys

import sprite_bang
import sprite_cars
import sprite_effects
import sprite_items
import sprite_markers
import sprite_palette as pal
import sprite_tiles
from pngio import write_png
from sprite_raster import render

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_ASSETS = os.path.join(HERE, "..", "assets")

SPARE_CAR_SIZE = 24
BANNER_SIZE = 48  # drawn at 2x in the banner, as every sprite


def car_sprites(prefix, model, look):
    frames = sprite_cars.turn_frames(model)
    out = []
    for suffix, image in frames.items():
        if suffix == "":
            out.append((f"{prefix}.png", image, f"{look}, resting, nose up"))
        elif suffix.startswith("right"):
            degrees = int(suffix[5:]) * sprite_cars.TURN_STEP_DEGREES
            out.append((f"{prefix}_{suffix}.png", image, f"{look}, {degrees} deg clockwise"))
        else:
            degrees = int(suffix[4:]) * sprite_cars.TURN_STEP_DEGREES
            out.append((f"{prefix}_{suffix}.png", image,
                        f"{look}, {degrees} deg counter-clockwise"))
    return out


def all_sprites():
    """Every sprite as (file name, image, one-line description)."""
    player = sprite_cars.player_model()
    red = sprite_cars.red_model()
    sprites = []
    sprites += car_sprites("Car", player, "player racer")
    sprites += car_sprites("RedCar", red, "red pursuit car")
    sprites.append(("SpareCar.png",
                    render(player, SPARE_CAR_SIZE, scale=SPARE_CAR_SIZE / sprite_items.SIZE),
                    "spare-car icon for the HUD"))
    sprites.append(("Flag.png", sprite_items.flag(pal.YELLOW, "pennant"),
                    "normal flag, yellow pennant"))
    sprites.append(("FlagS.png", sprite_items.flag(pal.MAGENTA, "banner", "S"),
                    "special flag, magenta banner with S"))
    sprites.append(("FlagL.png", sprite_items.flag(pal.GREEN, "swallow", "L"),
                    "lucky flag, green swallow-tail with L"))
    sprites.append(("Rock.png", sprite_items.rock(), "boulder"))
    for k in range(3):
        name = "Fart.png" if k == 0 else f"Fart_{k + 1}.png"
        sprites.append((name, sprite_items.smoke_puff(k), f"smoke puff, wobble frame {k + 1}"))
    for k, image in enumerate(sprite_bang.frames()):
        sprites.append((f"Bang_{k + 1}.png", image, f"crash explosion frame {k + 1} of "
                        f"{sprite_bang.FRAMES}"))
    for name, image in sprite_effects.debris().items():
        sprites.append((f"{name}.png", image, "crash debris"))
    red_resting = next(image for name, image, _ in sprites if name == "RedCar.png")
    sprites.append(("RedCar_flash.png", sprite_effects.silhouette(red_resting),
                    "red pursuit car's white flash when the smoke stuns it"))
    for k in range(len(sprite_effects.SPARKLE_COLOURS)):
        sprites.append((f"Sparkle_{k + 1}.png", sprite_effects.sparkle(k),
                        f"sparkle of a flag taken, frame {k + 1}"))
    for k in range(sprite_effects.STAR_FRAMES):
        sprites.append((f"Stars_{k + 1}.png", sprite_effects.stars(k),
                        f"stars over a stunned car, frame {k + 1}"))
    sprites.append(("BannerRock.png", sprite_items.rock(BANNER_SIZE), "banner rock"))
    sprites.append(("BannerRedCar.png",
                    render(red, BANNER_SIZE, scale=BANNER_SIZE / sprite_items.SIZE),
                    "banner red car"))
    for name, image in sprite_markers.markers().items():
        sprites.append((f"{name}.png", image, "radar marker, white for tinting"))
    return sprites


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=DEFAULT_ASSETS, help="assets directory to write into")
    parser.add_argument("--check", action="store_true",
                        help="after writing, verify the files with sprite_check")
    args = parser.parse_args(argv)
    sprite_dir = os.path.join(args.out, "Sprites")
    tile_dir = os.path.join(args.out, "Tiles")
    os.makedirs(sprite_dir, exist_ok=True)
    os.makedirs(tile_dir, exist_ok=True)

    for name, image, what in all_sprites():
        path = os.path.join(sprite_dir, name)
        write_png(path, image)
        print(f"Sprites/{name:<20} {image.width:>3}x{image.height:<3} {what}")
    for group, image in sprite_tiles.sheets().items():
        name = f"maze-{group}.png"
        write_png(os.path.join(tile_dir, name), image)
        print(f"Tiles/{name:<22} {image.width:>3}x{image.height:<3} maze tiles, theme {group}: "
              f"walls 0-15 by neighbour mask, road 16-23")
    if args.check:
        import sprite_check
        return sprite_check.main(["--assets", args.out])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
