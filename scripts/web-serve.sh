#!/usr/bin/env bash
# Serves the browser build on this machine only: http://127.0.0.1:${PORT:-8080}/
set -euo pipefail
cd "$(dirname "$0")/.."
site="${FLAGRUNNER_WEB_BUILD:-build/web}/site"
if [ ! -f "$site/index.html" ]; then
  echo "web-serve: no build in $site; run scripts/web-build.sh first" >&2
  exit 1
fi
port="${PORT:-8080}"
echo "web-serve: http://127.0.0.1:$port/"
exec python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port"
