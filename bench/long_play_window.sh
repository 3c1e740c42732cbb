#!/usr/bin/env bash
# Memory over long play in a window (under Xvfb, a display for each renderer): the game plays itself
# (autoplay, erring now and then) with either renderer side by side, and the peak memory of each is
# given every 30 minutes, in MB. A window is paced by the wall clock: 120 minutes of play take 120
# minutes. The headless figures for the same lengths come from bench_long_play.
# Usage: bench/long_play_window.sh [build-dir] [minutes]
set -euo pipefail
build=${1:-build/release}
minutes=${2:-30}
program="$build/lollyvale"
work=$(mktemp -d)
xvfb_pids=() pids=()
cleanup() {
  for pid in "${pids[@]}" "${xvfb_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Each renderer gets a display of its own: on a shared one the window without the focus is sent to
# the background, and a game in the background stands still.
start_display() {
  local name=$1
  command -v Xvfb >/dev/null || return 1
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display-$name" >/dev/null 2>&1 &
  xvfb_pids+=($!)
  for _ in $(seq 100); do [[ -s "$work/display-$name" ]] && break; sleep 0.1; done
  display=":$(head -1 "$work/display-$name")"
}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
names=(default software)
for name in "${names[@]}"; do
  extra=()
  [[ $name == software ]] && extra=(--software-renderer)
  start_display "$name" || { echo "no Xvfb"; exit 0; }
  DISPLAY=$display "$program" --autoplay --window 768x1024 --seed 6 --assets "$build/assets" \
    --data-dir "$work/$name" "${extra[@]}" >/dev/null 2>&1 &
  pids+=($!)
done
peak() { awk '/VmHWM/ {printf "%.1f MB", $2 / 1024}' "/proc/$1/status" 2>/dev/null || echo "(ended early)"; }
for ((m = 30; m <= minutes; m += 30)); do
  sleep 1800
  line="after $m min:"
  for i in "${!names[@]}"; do line+=" ${names[$i]} renderer $(peak "${pids[$i]}"),"; done
  echo "${line%,} (load $(cut -d' ' -f1-3 /proc/loadavg))"
done
