#!/usr/bin/env bash
# Builds the Debian packages from a copy of the git tree, with dpkg-buildpackage: one build of
# the game and the server, split into flagrunner, flagrunner-data and flagrunner-server (plus
# their -dbgsym packages). The packages are left in build/packages/ (or the folder given).
#   scripts/package.sh [OUT]
set -euo pipefail
cd "$(dirname "$0")/.."
repo="$(pwd)"
out="${1:-$repo/build/packages}"
scripts/install-deps.sh
need=()
for p in debhelper dpkg-dev fakeroot file; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
scripts/apt-install.sh "${need[@]+"${need[@]}"}"

# One version everywhere: CMake's project version, which debian/changelog must name.
version="$(sed -n 's/^project(FlagRunner VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
packaged="$(dpkg-parsechangelog -l debian/changelog -S Version)"
if [ "$version" != "$packaged" ]; then
  echo "package: CMakeLists.txt says $version, debian/changelog $packaged" >&2
  exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/flagrunner-$version"
git ls-files -z | tar -c --null -T - | tar -x -C "$work/flagrunner-$version"
# The build's name as a build from the git tree has it (see cmake/build_id.cmake).
build_id="$version"
if commit="$(git rev-parse --short=12 HEAD 2>/dev/null)"; then
  build_id="$version+$commit"
  [ -z "$(git status --porcelain --untracked-files=no)" ] || build_id+="-dirty"
fi
echo "package: building $build_id"
(cd "$work/flagrunner-$version" &&
  FLAGRUNNER_BUILD_ID="$build_id" DEB_BUILD_OPTIONS="parallel=${JOBS:-$(nproc)}" \
    dpkg-buildpackage -b -uc -us >"$work/build.log" 2>&1) || {
  grep -B2 -A12 "CMake Error" "$work/build.log" >&2 || tail -n 60 "$work/build.log" >&2
  echo "package: dpkg-buildpackage failed (the end of its log is above)" >&2
  exit 1
}
mkdir -p "$out"
rm -f "$out"/*.deb
cp "$work"/*.deb "$out"/
ls -l "$out"
