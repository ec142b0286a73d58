#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
ctest --preset release
# Every test name is readable and the same from build to build: no dump of a parameter's bytes.
if ctest --preset release -N | grep -- "-byte object"; then
  echo "test: name these parameterised tests with a name generator" >&2
  exit 1
fi
