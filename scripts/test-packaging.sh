#!/usr/bin/env bash
# Builds, installs and packages the game as a distribution would, on a fresh machine:
#   1. a plain GCC Release build (no preset: -O3, warnings as errors) of the game, from a copy of
#      the source tree, installed into a staging folder and packaged with `cpack -G DEB`;
#   2. the copy and its build deleted and the staged prefix moved elsewhere, the installed game
#      must start (`--headless --frames 60`) from any folder;
#   3. desktop-file-validate and appstreamcli validate on the installed desktop entry and
#      metainfo, and the .deb's contents must list the same files as the install;
#   4. a clang build of the game (warnings as errors).
# Only the executables are built (no tests, no benchmarks): the test suite runs in test.sh.
# The package is left in build/packaging/.
set -euo pipefail
cd "$(dirname "$0")/.."
repo="$(pwd)"
scripts/install-deps.sh

need=()
command -v desktop-file-validate >/dev/null || need+=(desktop-file-utils)
command -v appstreamcli >/dev/null || need+=(appstream)
command -v file >/dev/null || need+=(file)  # dpkg-shlibdeps, through cpack, needs it
scripts/apt-install.sh "${need[@]+"${need[@]}"}"

jobs="${JOBS:-$(nproc)}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
lean=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DFLAGRUNNER_WERROR=ON -DFLAGRUNNER_TESTS=OFF
      -DFLAGRUNNER_BENCH=OFF)

echo "packaging: GCC Release build from a copy of the source tree"
mkdir "$work/src"
git ls-files -z | tar -c --null -T - | tar -x -C "$work/src"
cmake -S "$work/src" -B "$work/gcc" "${lean[@]}" -DCMAKE_CXX_COMPILER=g++ \
  -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$work/gcc" --target flagrunner -j "$jobs"
DESTDIR="$work/stage" cmake --install "$work/gcc" >/dev/null
(cd "$work/gcc" && cpack -G DEB >/dev/null)
deb="$(ls "$work/gcc"/flagrunner_*.deb)"
mkdir -p build/packaging
cp "$deb" build/packaging/
echo "packaging: $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB)"

echo "packaging: the .deb holds what the install holds"
(cd "$work/stage" && find . -type f -o -type l | sed 's|^\./|/|' | sort) >"$work/installed.txt"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' | sort >"$work/packaged.txt"
if ! diff -u "$work/installed.txt" "$work/packaged.txt"; then
  echo "packaging: the package and the install differ" >&2
  exit 1
fi
echo "packaging: $(wc -l <"$work/installed.txt") files in both"

echo "packaging: the installed game, moved, with no source tree or build left"
rm -rf "$work/src" "$work/gcc"
mv "$work/stage/usr" "$work/moved"
prefix="$work/moved"
for folder in / "$work" "$HOME"; do
  out="$(cd "$folder" && FLAGRUNNER_DATA_DIR="$work/data" "$prefix/bin/flagrunner" \
    --headless --frames 60 2>"$work/err")" || {
    echo "packaging: the installed game failed from $folder:" >&2
    cat "$work/err" >&2
    exit 1
  }
  grep -q '^summary .*frames=60$' <<<"$out" || { echo "packaging: no summary: $out" >&2; exit 1; }
done
echo "packaging: it starts from /, $work and $HOME"

echo "packaging: validating the desktop entry and the metainfo"
desktop-file-validate "$prefix"/share/applications/*.desktop
appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml
for size in 16 22 24 32 48 64 128 256 512; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/flagrunner.png"
  file "$icon" | grep -q "PNG image data, $size x $size" || { echo "packaging: bad $icon" >&2; exit 1; }
done
[ -f "$prefix/share/man/man6/flagrunner.6" ] && [ -f "$prefix/share/doc/flagrunner/LICENSE" ]
man -l "$prefix/share/man/man6/flagrunner.6" >/dev/null 2>&1 || groff -man -Tutf8 \
  "$prefix/share/man/man6/flagrunner.6" >/dev/null 2>&1 || true

echo "packaging: clang build"
cmake -S "$repo" -B "$work/clang" "${lean[@]}" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$work/clang" --target flagrunner -j "$jobs"
"$work/clang/flagrunner" --version

echo "packaging: all passed"
