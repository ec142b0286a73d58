#!/usr/bin/env bash
# Regenerates every asset under assets/ (and the web icons) from the generators in tools/.
set -euo pipefail
cd "$(dirname "$0")"
python3 gen_ui_art.py      # font first: the other generators draw text with it
python3 gen_sprites.py
python3 gen_mazes.py
python3 gen_radar.py       # after the mazes: it draws their walls
python3 gen_sounds.py
python3 gen_icons.py       # the desktop icons in assets/Icons and the web manifest's in web/icons
