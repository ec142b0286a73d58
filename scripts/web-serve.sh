#!/usr/bin/env bash
# Serves the browser build on this machine only, with the brotli or gzip copy the browser accepts:
#   scripts/web-serve.sh                      http://127.0.0.1:8080/
#   PORT=9000 BASE=/games/flagrunner/ scripts/web-serve.sh   the site in a folder of its own
set -euo pipefail
cd "$(dirname "$0")/.."
site="${FLAGRUNNER_WEB_BUILD:-build/web}/site"
if [ ! -f "$site/index.html" ]; then
  echo "web-serve: no build in $site; run scripts/web-build.sh first" >&2
  exit 1
fi
exec python3 web/serve.py --site "$site" --port "${PORT:-8080}" --base "${BASE:-/}"
