#!/usr/bin/env bash
# Memory over long play in a window (under Xvfb when there is no display): the game plays itself
# (autoplay, erring now and then) with either renderer side by side, and the peak memory of each is
# given every 30 minutes, in MB. A window is paced by the wall clock: 120 minutes of play take 120
# minutes. The headless figures for the same lengths come from bench_long_play.
# Usage: bench/long_play_window.sh [build-dir] [minutes]
set -euo pipefail
build=${1:-build/release}
minutes=${2:-30}
program="$build/lollyvale"
work=$(mktemp -d)
xvfb_pid= pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

if [[ -z "${DISPLAY:-}" ]]; then
  command -v Xvfb >/dev/null || { echo "no display and no Xvfb"; exit 0; }
  Xvfb :94 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=:94
  sleep 1
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
names=(default software)
for name in "${names[@]}"; do
  extra=()
  [[ $name == software ]] && extra=(--software-renderer)
  "$program" --autoplay --window 768x1024 --seed 6 --assets "$build/assets" --data-dir "$work/$name" \
    "${extra[@]}" >/dev/null 2>&1 &
  pids+=($!)
done
peak() { awk '/VmHWM/ {printf "%.1f MB", $2 / 1024}' "/proc/$1/status" 2>/dev/null || echo "(ended early)"; }
for ((m = 30; m <= minutes; m += 30)); do
  sleep 1800
  line="after $m min:"
  for i in "${!names[@]}"; do line+=" ${names[$i]} renderer $(peak "${pids[$i]}"),"; done
  echo "${line%,} (load $(cut -d' ' -f1-3 /proc/loadavg))"
done
