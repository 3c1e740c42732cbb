#!/usr/bin/env bash
# Generates the whole asset pack twice into temporary folders and compares them byte for byte: two
# builds of the game ship the same pack.
# Usage: scripts/pack-reproducible-test.sh ASSETGEN
set -euo pipefail
assetgen=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for run in first second; do
  "$assetgen" --out "$scratch/$run/assets" --stamps "$scratch/$run/stamps" | tail -1
done
if ! diff -rq "$scratch/first/assets" "$scratch/second/assets" >"$scratch/differences"; then
  echo "FAIL: two generations of the pack differ in $(wc -l <"$scratch/differences") files:" >&2
  head -20 "$scratch/differences" >&2
  exit 1
fi
echo "ok: two generations of the pack are byte-identical ($(find "$scratch/first/assets" -type f | wc -l) files)"
