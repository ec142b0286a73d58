#!/usr/bin/env bash
# Writes the review sheets under docs/: every picture with its name, and all sixteen mazes.
set -euo pipefail
cd "$(dirname "$0")"
python3 contact_sheet.py
python3 maze_sheet.py
