#!/usr/bin/env bash
# The browser test: installs Chromium and Node (Debian packages) and puppeteer-core (npm, from the
# committed lock file), builds the web version (scripts/web-build.sh, with its cached library
# prefix) and the desktop game and leaderboard server (build/release), and drives the browser
# version in headless Chromium: every tests/web/*.test.js, one file at a time.
#   scripts/test-web.sh            screenshots go to build/web/screenshots
#   scripts/test-web.sh --docs     and the browser's own (web-title, web-play) are copied to
#                                  docs/ (the phone pictures come from tools/take_screenshots.sh)
set -euo pipefail
cd "$(dirname "$0")/.."

docs=0
[ "${1:-}" = "--docs" ] && docs=1

missing=()
[ -x /usr/bin/chromium ] || missing+=(chromium)
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
scripts/apt-install.sh "${missing[@]+"${missing[@]}"}"

# puppeteer-core drives the Chromium above and downloads no browser of its own.
if [ ! -f tests/web/node_modules/puppeteer-core/package.json ] \
   || [ tests/web/package-lock.json -nt tests/web/node_modules/.package-lock.json ]; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi

scripts/web-build.sh
# The leaderboard's test runs the desktop game (to record games) and its server, from the same
# sources as the browser build: a replay names the build that recorded it.
scripts/install-deps.sh
[ -f build/release/build.ninja ] || cmake --preset release
cmake --build --preset release --target flagrunner flagrunner-server -j"${JOBS:-$(nproc)}"
export FLAGRUNNER_RELEASE_BUILD="$PWD/build/release"
# Absolute: the test runs from tests/web.
build_dir="$(realpath -m "${FLAGRUNNER_WEB_BUILD:-build/web}")"
export FLAGRUNNER_WEB_SITE="$build_dir/site"
export FLAGRUNNER_WEB_SHOTS="$build_dir/screenshots"

# One browser at a time: CI may have two cores.
(cd tests/web && node --test --test-concurrency=1 ./*.test.js)

if [ "$docs" -eq 1 ]; then
  cp "$FLAGRUNNER_WEB_SHOTS/web-title.png" "$FLAGRUNNER_WEB_SHOTS/web-play.png" docs/
  echo "test-web: screenshots copied to docs/"
fi
