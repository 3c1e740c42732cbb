#!/usr/bin/env bash
# A whole game, measured: start-up to the first frame, every frame over 33 ms with its scene, the p99
# frame and peak memory of a headless autoplayed run drawing every frame (paced to the wall clock) and
# of the same run in a window with either renderer (under Xvfb when there is no display and Xvfb is
# installed), and the CPU and peak memory while the title shows, with either renderer. When REFERENCE_PROGRAM names the command of
# the reference program, its CPU and memory on its own first screen are measured in the same run and
# given as ratios.
# Usage: bench/wholegame.sh [build-dir] [game-seconds]
set -euo pipefail
build=${1:-build/release}
seconds=${2:-600}
program="$build/lollyvale"
data=$(mktemp -d)
xvfb_pid=
cleanup() {
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$data"
}
trap cleanup EXIT

echo "== headless, autoplayed, $seconds s of game time, every frame drawn, paced to the wall clock"
start=$(date +%s%N)
out=$("$program" --headless --timing --realtime --autoplay --seed 7 --seconds "$seconds" --data-dir "$data" \
  --assets "$build/assets" 2>/dev/null)
ff=$(sed -n 's/^first-frame-realtime-ns //p' <<<"$out")
echo "start -> first frame: $(( (ff - start) / 1000000 )) ms"
grep -E '^(frames|frame-median-ms|frame-p99-ms|frame-longest-ms|frames-over-33ms|peak-memory-mb|slow-frame) ' <<<"$out"

# CPU of a process over `secs` seconds after a 5 s warm-up, and its peak memory.
measure() {
  local secs=$1; shift
  "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep 5
  local t0 t1 hz rss
  hz=$(getconf CLK_TCK)
  t0=$(awk '{print $14+$15+$16+$17}' "/proc/$pid/stat")
  sleep "$secs"
  t1=$(awk '{print $14+$15+$16+$17}' "/proc/$pid/stat")
  rss=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
  kill "$pid" 2>/dev/null || true
  sleep 1
  kill -9 "$pid" 2>/dev/null || true # a program that asks before it quits
  wait "$pid" 2>/dev/null || true
  awk -v a="$t0" -v b="$t1" -v hz="$hz" -v s="$secs" -v r="$rss" \
    'BEGIN {printf "%.1f %.1f\n", (b - a) * 100 / hz / s, r / 1024}'
}

if [[ -z "${DISPLAY:-}" ]]; then
  if command -v Xvfb >/dev/null; then
    Xvfb :93 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=:93
    sleep 1
  else
    echo "no display and no Xvfb: the window figures are left out"
    exit 0
  fi
fi
echo "== in a window, autoplayed, $seconds s, every frame timed"
for renderer in --software-renderer ""; do
  out=$("$program" --timing --mute --autoplay --seed 7 --seconds "$seconds" $renderer --data-dir "$data" \
    --assets "$build/assets" 2>/dev/null || true)
  echo "-- ${renderer:-default renderer}"
  grep -E '^(frames|frame-p99-ms|frame-longest-ms|frames-over-33ms|peak-memory-mb) ' <<<"$out"
  grep '^slow-frame ' <<<"$out" | head -n 10
done
echo "== in a window, the title screen, 20 s"
read -r cpu_sw mem_sw < <(measure 20 "$program" --software-renderer --mute --data-dir "$data")
read -r cpu_gl mem_gl < <(measure 20 "$program" --mute --data-dir "$data")
echo "software renderer: CPU $cpu_sw % of a core, peak memory $mem_sw MB"
echo "default renderer:  CPU $cpu_gl % of a core, peak memory $mem_gl MB"
if [[ -n "${REFERENCE_PROGRAM:-}" ]]; then
  read -r cpu_ref mem_ref < <(measure 20 $REFERENCE_PROGRAM)
  echo "the reference program: CPU $cpu_ref % of a core, peak memory $mem_ref MB"
  awk -v a="$cpu_sw" -v b="$cpu_gl" -v r="$cpu_ref" -v m="$mem_sw" -v rm="$mem_ref" 'BEGIN {
    if (r > 0) printf "CPU ratio to the reference: software %.1f, default %.1f\n", a / r, b / r
    if (rm > 0) printf "memory ratio to the reference (software): %.2f\n", m / rm }'
fi
