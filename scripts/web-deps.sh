#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, SDL2_image, SDL2_mixer, pugixml) for
# WebAssembly from Debian's source packages into a cached prefix. Emscripten's own ports would
# download from the internet, so they are never used.
#
# Prefix: $FLAGRUNNER_WEB_PREFIX, default $HOME/.cache/flagrunner-web/prefix. A stamp file holds a
# hash of this script and the emscripten version; the build is skipped while it matches.
# Prints the prefix path on standard output (progress goes to standard error).
set -euo pipefail
exec 3>&1 1>&2  # progress to standard error; standard output carries only the prefix

here="$(cd "$(dirname "$0")" && pwd)"
cache_root="${FLAGRUNNER_WEB_CACHE:-$HOME/.cache/flagrunner-web}"
prefix="${FLAGRUNNER_WEB_PREFIX:-$cache_root/prefix}"
jobs="${JOBS:-$(nproc)}"

# Root only for what must be installed: a plain user with everything in place needs none.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"
  elif command -v sudo >/dev/null; then sudo "$@"
  else echo "web-deps: need root or sudo to run: $*" >&2; exit 1
  fi
}
export DEBIAN_FRONTEND=noninteractive

need_pkgs=(emscripten dpkg-dev cmake ninja-build python3 nodejs node-acorn)
missing=()
for p in "${need_pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# apt-get source needs a deb-src entry; derive one from the binary entry.
deb_src=/etc/apt/sources.list.d/flagrunner-deb-src.sources
added_src=0
if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | as_root tee "$deb_src" >/dev/null
  added_src=1
fi

emcc_version() { emcc --version 2>/dev/null | head -n1 || true; }
recipe_hash() { { sha256sum "$here/web-deps.sh" | cut -d' ' -f1; emcc_version; } | sha256sum | cut -d' ' -f1; }

if [ ${#missing[@]} -eq 0 ] && [ -f "$prefix/.stamp" ] && [ "$(cat "$prefix/.stamp")" = "$(recipe_hash)" ] \
   && [ -f "$prefix/lib/libSDL2.a" ] && [ -f "$prefix/lib/libSDL2_image.a" ] \
   && [ -f "$prefix/lib/libSDL2_mixer.a" ] && [ -f "$prefix/lib/libpugixml.a" ]; then
  echo "web-deps: prefix up to date"
  echo "$prefix" >&3
  exit 0
fi

if [ ${#missing[@]} -ne 0 ] || [ "$added_src" -eq 1 ]; then
  as_root apt-get update -q
fi
if [ ${#missing[@]} -ne 0 ]; then
  as_root apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# emcc's optimiser needs Debian's acorn.
export NODE_PATH=/usr/share/nodejs
# Debian's emscripten ships its system libraries prebuilt in a frozen cache: leave EM_CACHE alone.

work="$cache_root/src"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
cd "$work"
apt-get source -q libsdl2 libsdl2-image libsdl2-mixer pugixml >/dev/null

srcdir() { find "$work" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -n1; }

build() {
  local name="$1" dir="$2"; shift 2
  echo "web-deps: building $name"
  emcmake cmake -S "$dir" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name-configure.log" 2>&1 \
    || { tail -n 40 "$work/$name-configure.log" >&2; exit 1; }
  cmake --build "$work/build-$name" -j"$jobs" >"$work/$name-build.log" 2>&1 \
    || { tail -n 40 "$work/$name-build.log" >&2; exit 1; }
  cmake --install "$work/build-$name" >/dev/null
}

build sdl2 "$(srcdir libsdl2)" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF \
  -DSDL_SYSTEM_ICONV=OFF -DSDL_OFFSCREEN=OFF -DSDL_DISKAUDIO=OFF -DSDL_HIDAPI=OFF -DSDL_OPENGL=OFF

image_dir="$(srcdir libsdl2-image)"
# The installed config would still look for libpng/libjpeg although stb decodes both.
sed -i \
  -e 's/if(SDL2IMAGE_JPG AND NOT SDL2IMAGE_VENDORED AND/if(SDL2IMAGE_JPG AND NOT SDL2IMAGE_VENDORED AND NOT SDL2IMAGE_BACKEND_STB AND/' \
  -e 's/if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_VENDORED AND/if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_VENDORED AND NOT SDL2IMAGE_BACKEND_STB AND/' \
  "$image_dir/SDL2_imageConfig.cmake.in"
build sdl2_image "$image_dir" \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF \
  -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
  -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
  -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF

build sdl2_mixer "$(srcdir libsdl2-mixer)" \
  -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_WAVE=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_FLAC_LIBFLAC=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MP3_MPG123=OFF

build pugixml "$(srcdir pugixml)" -DPUGIXML_BUILD_TESTS=OFF

recipe_hash >"$prefix/.stamp"
rm -rf "$work"
echo "web-deps: prefix built"
echo "$prefix" >&3
