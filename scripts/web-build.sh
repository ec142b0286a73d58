#!/usr/bin/env bash
# Builds the browser version: the library prefix first (scripts/web-deps.sh, cached), then the
# game with the `web` preset. The site lands in build/web/site (or $FLAGRUNNER_WEB_BUILD/site):
# index.html, flagrunner.js, flagrunner.wasm and flagrunner.data (the packed assets).
set -euo pipefail
cd "$(dirname "$0")/.."

prefix="$(scripts/web-deps.sh)"
build_dir="${FLAGRUNNER_WEB_BUILD:-build/web}"
export NODE_PATH=/usr/share/nodejs  # emcc's optimiser needs Debian's acorn

cmake --preset web -B "$build_dir" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix"
cmake --build "$build_dir" --target flagrunner -j"${JOBS:-$(nproc)}"
echo "web-build: site in $build_dir/site"
