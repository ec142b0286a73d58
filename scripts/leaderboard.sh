#!/usr/bin/env bash
# Builds the browser game and the leaderboard server, and starts the server with both on one
# port: http://127.0.0.1:${PORT:-8080}/ (HOST=0.0.0.0 to be reached from elsewhere). Scores are
# kept in SQLite in ${FLAGRUNNER_SERVER_DATA:-build/server-data}, or in PostgreSQL when
# FLAGRUNNER_DB_URL=postgresql://... is set (the environment keeps its password off the command
# line). Run as root, the server itself runs as the unprivileged system user "flagrunner",
# which needs to be able to read this checkout.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset release
cmake --build --preset release --target flagrunner flagrunner-server
scripts/web-build.sh

data="${FLAGRUNNER_SERVER_DATA:-build/server-data}"
mkdir -p "$data"
data="$(realpath "$data")"
server=(build/release/flagrunner-server --port "${PORT:-8080}" --host "${HOST:-127.0.0.1}"
        --data "$data" --site "$(realpath "${FLAGRUNNER_WEB_BUILD:-build/web}/site")" --assets "$PWD/assets")
if [ "$(id -u)" -eq 0 ]; then
  id flagrunner >/dev/null 2>&1 ||
    useradd --system --no-create-home --shell /usr/sbin/nologin flagrunner
  chown -R flagrunner: "$data"
  exec runuser -u flagrunner -- "${server[@]}"
fi
exec "${server[@]}"
