#!/usr/bin/env bash
# Checks that the generators reproduce every committed asset byte for byte: regenerates
# everything (tools/generate_assets.sh) in a scratch copy of the tree and compares assets/ and
# web/icons/ with the committed files. Lists each file that differs, is missing or is extra.
set -euo pipefail
cd "$(dirname "$0")/.."
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
git ls-files -z | tar -c --null -T - | tar -x -C "$work"
"$work/tools/generate_assets.sh" >"$work/generate.log" 2>&1 || {
  cat "$work/generate.log" >&2
  exit 1
}
status=0
for dir in assets web/icons; do
  if ! diff -rq "$dir" "$work/$dir" >"$work/diff.txt"; then
    sed "s|$work/||g" "$work/diff.txt" >&2
    status=1
  fi
done
if [ "$status" -ne 0 ]; then
  echo "check-assets: the generators do not reproduce the committed files" >&2
  exit 1
fi
echo "check-assets: every file under assets/ and web/icons/ reproduced byte for byte"
