#!/usr/bin/env bash
# The leaderboard server end to end: SQLite, a PostgreSQL cluster of its own and two servers
# sharing it (tests/server/api_test.py). Runs after scripts/test.sh has built build/release.
# About a minute on two cores, most of it recording and verifying 200 short games.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
if [ ! -x build/release/flagrunner-server ]; then
  cmake --preset release
  cmake --build --preset release --target flagrunner flagrunner-server
fi
python3 tests/server/api_test.py build/release
