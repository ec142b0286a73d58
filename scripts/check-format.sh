#!/usr/bin/env bash
# Fails when a C++ file differs from the committed .clang-format or a line passes 100 columns.
#   scripts/check-format.sh          check
#   scripts/check-format.sh --fix    reformat in place
set -euo pipefail
cd "$(dirname "$0")/.."

command -v clang-format >/dev/null || scripts/apt-install.sh clang-format

# Tracked files and new ones not yet added (a new file is checked before its first commit).
mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h' '*.hpp')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi

status=0
if ! clang-format --dry-run --Werror "${files[@]}"; then
  echo "check-format: files differ from .clang-format; run scripts/check-format.sh --fix" >&2
  status=1
fi
if awk 'length > 100 { print FILENAME ":" FNR ": " length " columns"; bad = 1 } END { exit bad }' \
    "${files[@]}"; then :; else
  echo "check-format: lines over 100 columns" >&2
  status=1
fi
[ "$status" -eq 0 ] && echo "check-format: ${#files[@]} files clean"
exit "$status"
