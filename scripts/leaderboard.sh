#!/usr/bin/env bash
# Builds the browser game and the leaderboard server, and starts the server with both on one
# port: http://127.0.0.1:${PORT:-8080}/ (HOST=0.0.0.0 to be reached from elsewhere). Scores are
# kept in SQLite in ${FLAGRUNNER_SERVER_DATA:-build/server-data}, or in PostgreSQL when
# FLAGRUNNER_DB_URL=postgresql://... is set (the environment keeps its password off the command
# line).
#
# Run as root, the server itself runs as the unprivileged system user "flagrunner". That user may
# not be able to read the checkout (one under /root, say), so the server, the assets and the site
# are copied to ${FLAGRUNNER_SERVER_HOME:-/var/lib/flagrunner}/app, read-only to it, and the
# scores are kept in .../data unless FLAGRUNNER_SERVER_DATA says otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."

# What is built stays built: the native build is configured once and brought up to date (a
# no-op when nothing changed), the browser build made only when its site is missing
# (FLAGRUNNER_REBUILD_WEB=1 makes it again).
scripts/install-deps.sh
[ -f build/release/CMakeCache.txt ] || cmake --preset release
cmake --build --preset release --target flagrunner flagrunner-server
if [ ! -f "${FLAGRUNNER_WEB_BUILD:-build/web}/site/index.html" ] || [ -n "${FLAGRUNNER_REBUILD_WEB:-}" ]; then
  scripts/web-build.sh
fi

server_bin="$PWD/build/release/flagrunner-server"
assets="$PWD/assets"
site="$(realpath "${FLAGRUNNER_WEB_BUILD:-build/web}/site")"
data="${FLAGRUNNER_SERVER_DATA:-build/server-data}"

if [ "$(id -u)" -eq 0 ]; then
  home="${FLAGRUNNER_SERVER_HOME:-/var/lib/flagrunner}"
  data="${FLAGRUNNER_SERVER_DATA:-$home/data}"
  id flagrunner >/dev/null 2>&1 ||
    useradd --system --home-dir "$home" --no-create-home --shell /usr/sbin/nologin flagrunner
  # A fresh copy each time, owned by root: the server can read it and change none of it.
  app="$home/app"
  rm -rf "$app"
  mkdir -p "$app"
  chmod 755 "$home" "$app"
  cp "$server_bin" "$app/"
  cp -rL "$assets" "$app/assets"
  cp -r "$site" "$app/site"
  chmod -R a+rX "$app"
  server_bin="$app/flagrunner-server" assets="$app/assets" site="$app/site"
fi

mkdir -p "$data"
data="$(realpath "$data")"
server=("$server_bin" --port "${PORT:-8080}" --host "${HOST:-127.0.0.1}"
        --data "$data" --site "$site" --assets "$assets")
if [ "$(id -u)" -eq 0 ]; then
  chown -R flagrunner: "$data"
  exec runuser -u flagrunner -- "${server[@]}"
fi
exec "${server[@]}"
