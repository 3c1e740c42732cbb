#!/usr/bin/env bash
# Makes the metainfo's screenshots by playing the game itself: a headless run that plays without
# mistakes from a fixed seed, once for its trace (when each scene starts) and once more for its frames.
# Writes title.png, board.png, minigame.png and kitchen.png into OUT_DIR.
# Usage: scripts/screenshots.sh PROGRAM PACK OUT_DIR
set -euo pipefail
program=$1 pack=$2 out=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy ASAN_OPTIONS=detect_leaks=0
play() {
  "$program" --headless --mute --autoplay --no-mistakes --seed 7 --assets "$pack" --data-dir "$scratch/data" \
             "$@" >"$scratch/log" 2>&1 || { cat "$scratch/log" >&2; exit 1; }
}

play --seconds 1200 --trace "$scratch/trace"
# The second of the Nth start of a scene, and some seconds on (each shot: its name, the scene, which
# start of it, seconds on).
shots=(
  "title MainScreen 1 2"
  "board LevelScreen 1 10"
  "minigame Phase2 1 15"
  "kitchen Phase8 6 15"
)
declare -A second
last=0
for shot in "${shots[@]}"; do
  read -r name scene nth after <<<"$shot"
  at=$(awk -v scene="$scene" -v nth="$nth" -v after="$after" \
           '$2 == "scene" && $3 == scene && ++n == nth { printf "%d\n", $1 + after + 0.5; exit }' "$scratch/trace")
  [ -n "$at" ] || { echo "error: no scene $scene (start $nth) in the run" >&2; exit 1; }
  second[$name]=$at
  [ "$at" -gt "$last" ] && last=$at
done

play --seconds "$((last + 1))" --screenshots "$scratch/frames" 1
mkdir -p "$out"
for shot in "${shots[@]}"; do
  read -r name _ <<<"$shot"
  cp "$scratch/frames/$(printf 'frame-%06d.png' "$((second[$name] * 60))")" "$out/$name.png"
done
echo "screenshots: ${!second[*]} in $out"
