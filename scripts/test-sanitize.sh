#!/usr/bin/env bash
# Builds the game and its tests with AddressSanitizer and UndefinedBehaviorSanitizer (the asan
# preset: Debug, build/asan) and runs the whole test suite under them, soak test included.
# Any report (memory error, leak, undefined behaviour) fails the test that caused it.
# Extra arguments go to ctest, e.g. scripts/test-sanitize.sh -R Soak
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs="$(nproc)"
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs" "$@"
