#!/usr/bin/env bash
# Builds the browser version: the library prefix first (scripts/web-deps.sh, cached), then the
# game with the `web` preset. The site lands in build/web/site (or $FLAGRUNNER_WEB_BUILD/site):
# index.html, flagrunner.js, flagrunner.wasm and flagrunner.data (the packed assets, sounds as
# Ogg Vorbis; needs oggenc from Debian's vorbis-tools, installed here when missing).
set -euo pipefail
cd "$(dirname "$0")/.."

prefix="$(scripts/web-deps.sh)"

# The packed sounds are encoded as Ogg Vorbis with Debian's oggenc (see web/web.cmake).
if ! command -v oggenc >/dev/null; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null; then sudo="sudo"; else echo "web-build: need root or sudo" >&2; exit 1; fi
  fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends vorbis-tools
fi
build_dir="${FLAGRUNNER_WEB_BUILD:-build/web}"
export NODE_PATH=/usr/share/nodejs  # emcc's optimiser needs Debian's acorn

cmake --preset web -B "$build_dir" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix"
cmake --build "$build_dir" --target flagrunner -j"${JOBS:-$(nproc)}"
echo "web-build: site in $build_dir/site"
