#!/usr/bin/env bash
# Figures for the browser build (tests/web/bench.js): transfer sizes per file (raw, gzip, brotli),
# the first title frame on loopback and on emulated "Fast 3G", and frame times on a phone at
# device scale 1, 2 and 3. Builds first; needs what scripts/test-web.sh installs.
#   RUNS=5 scripts/web-bench.sh     more cold starts per network (default 3)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web-build.sh >&2
export FLAGRUNNER_WEB_SITE="$(realpath -m "${FLAGRUNNER_WEB_BUILD:-build/web}")/site"
cd tests/web && node bench.js
