#!/usr/bin/env bash
# Builds the browser version: the library prefix first (scripts/web-deps.sh, cached), then the
# game with the `web` preset. The site lands in build/web/site (or $FLAGRUNNER_WEB_BUILD/site):
# index.html, the game's script, WebAssembly and packed assets (sounds as Ogg Vorbis) with content
# hashes in their names, the manifest, icons and service worker, each with brotli and gzip copies.
# Needs oggenc (Debian's vorbis-tools), brotli and nlohmann-json's header, installed here when
# missing (here rather than in web-deps.sh, whose every change rebuilds the library prefix).
set -euo pipefail
cd "$(dirname "$0")/.."

prefix="$(scripts/web-deps.sh)"

# The packed sounds are encoded as Ogg Vorbis with Debian's oggenc, the site compressed with
# brotli (see web/web.cmake).
missing=()
command -v oggenc >/dev/null || missing+=(vorbis-tools)
command -v brotli >/dev/null || missing+=(brotli)
[ -f /usr/include/nlohmann/json.hpp ] || missing+=(nlohmann-json3-dev)  # header-only
scripts/apt-install.sh "${missing[@]+"${missing[@]}"}"
build_dir="${FLAGRUNNER_WEB_BUILD:-build/web}"
export NODE_PATH=/usr/share/nodejs  # emcc's optimiser needs Debian's acorn

cmake --preset web -B "$build_dir" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix"
cmake --build "$build_dir" --target flagrunner_site -j"${JOBS:-$(nproc)}"
echo "web-build: site in $build_dir/site"
