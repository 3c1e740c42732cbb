#!/usr/bin/env bash
# A run on a pack with a damaged picture ends cleanly: the picture threads hand back what SDL keeps per
# thread (the error text the damaged picture leaves), so a leak check that does not excuse SDL finds
# nothing. Usage: damaged-picture-run.sh PROGRAM PACK SUPPRESSIONS
set -euo pipefail
program=$1 pack=$(cd "$2" && pwd) suppressions=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The pack as links, but for the board's background: a PNG whose chunks are whole and whose data is not.
(cd "$pack" && find . -type d) | while read -r d; do mkdir -p "$work/pack/$d"; done
(cd "$pack" && find . -type f ! -name LS_Bg.png) | while read -r f; do ln -s "$pack/$f" "$work/pack/$f"; done
printf '\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x18\0\0\0\x10\x08\x06\0\0\0\0\0\0\0\0\0\0\x04IDATjunk\0\0\0\0\0\0\0\0IEND\xae\x42\x60\x82' \
  > "$work/pack/images/LS_Bg.png"
grep -v '^leak:libSDL2$' "$suppressions" > "$work/lsan.supp"
LSAN_OPTIONS="suppressions=$work/lsan.supp:print_suppressions=0" SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy \
  "$program" --headless --autoplay --seconds 60 --seed 3 --assets "$work/pack" --data-dir "$work/data" \
  > "$work/log" 2>&1 || { cat "$work/log"; exit 1; }
grep -qE 'LS_Bg.png|libpng error' "$work/log" || { echo "the damaged picture was never decoded"; cat "$work/log"; exit 1; }
