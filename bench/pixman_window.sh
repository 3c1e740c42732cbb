#!/usr/bin/env bash
# Drawing on the processor in a window, pixman against SDL's software renderer, side by side in one run:
# each in a window of its own display (Xvfb), pinned to cores of its own, at the same moments.
#
#   CPU on the title, 20 s after 5 s of warm-up, one core each         (medians of `runs`)
#   CPU on the board at rest, 20 s from 17 s (a journal taps "play"), one core each   (medians)
#   a whole autoplayed game of `seconds`, two cores each (taskset): frames over 33 ms, the longest
#   frame and peak memory
#
# and the ratios pixman / SDL, then the slowest frames of each game with their scenes. The load of the
# machine before and after is given with the figures.
# Usage: bench/pixman_window.sh [build-dir] [runs] [seconds] [cores: pixman single, SDL single, pixman
#        pair, SDL pair, e.g. "4 6 4,5 6,7"]
# With 0 runs, only the whole games are played (their frames over 33 ms, without the CPU figures).
set -euo pipefail
build=${1:-build/release}
runs=${2:-5}
seconds=${3:-120}
read -r core_px core_sdl pair_px pair_sdl <<<"${4:-4 6 4,5 6,7}"
program="$build/lollyvale"
work=$(mktemp -d)
xvfb_pids=()
cleanup() {
  for pid in "${xvfb_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
command -v Xvfb >/dev/null || { echo "no Xvfb: nothing measured"; exit 0; }

start_display() { # prints the display's name
  Xvfb -displayfd 3 -screen 0 1280x1100x24 -nolisten tcp 3>"$work/display-$1" >/dev/null 2>&1 &
  xvfb_pids+=($!)
  for _ in $(seq 100); do [[ -s "$work/display-$1" ]] && break; sleep 0.1; done
  echo ":$(head -1 "$work/display-$1")"
}
display_px=$(start_display pixman)
display_sdl=$(start_display sdl)

# The title's play button, tapped after the splash: the opening run follows, then the board waits.
printf 'lollyvale-journal 1\nseed 7\nat 4.5 tap 411 475.2\n' >"$work/to-board"
export SDL_AUDIODRIVER=dummy

# Runs the game for one drawing: pixman (the default on the processor) or SDL's software renderer. It
# takes the place of the shell it runs in (call it with &), so that $! is the game's own process.
game() {
  local drawing=$1 cores=$2
  shift 2
  local display=$display_px
  local env=()
  if [[ $drawing == sdl ]]; then display=$display_sdl env=(SDL_RENDER_DRIVER=software); fi
  exec env DISPLAY="$display" "${env[@]}" taskset -c "$cores" "$program" --software-renderer --mute --window 768x1024 \
    --assets "$build/assets" --data-dir "$work/data-$drawing" "$@"
}

# CPU (% of a core) of a game over 20 s after `wait` seconds, written into `out`.
cpu_of() {
  local out=$1 wait=$2 drawing=$3 cores=$4
  shift 4
  game "$drawing" "$cores" "$@" >/dev/null 2>&1 &
  local pid=$! hz t0 t1
  hz=$(getconf CLK_TCK)
  sleep "$wait"
  t0=$(awk '{print $14+$15}' "/proc/$pid/stat")
  sleep 20
  t1=$(awk '{print $14+$15}' "/proc/$pid/stat")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v a="$t0" -v b="$t1" -v hz="$hz" 'BEGIN {printf "%.1f\n", (b - a) * 100 / hz / 20}' >"$out"
}

med() { sort -g "$@" | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "-" }'; }
field() { sed -n "s/^$1 //p" "$2" | head -1; }

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((r = 1; r <= runs; ++r)); do
  cpu_of "$work/title-pixman-$r" 5 pixman "$core_px" &
  cpu_of "$work/title-sdl-$r" 5 sdl "$core_sdl" &
  wait
  cpu_of "$work/board-pixman-$r" 17 pixman "$core_px" --replay "$work/to-board" &
  cpu_of "$work/board-sdl-$r" 17 sdl "$core_sdl" --replay "$work/to-board" &
  wait
done
game pixman "$pair_px" --autoplay --seed 7 --timing --seconds "$seconds" >"$work/game-pixman" 2>/dev/null &
game sdl "$pair_sdl" --autoplay --seed 7 --timing --seconds "$seconds" >"$work/game-sdl" 2>/dev/null &
wait
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

echo
echo "| what | pixman | SDL's software renderer | pixman / SDL |"
echo "|---|---|---|---|"
if ((runs > 0)); then
  title_px=$(med "$work"/title-pixman-*) title_sdl=$(med "$work"/title-sdl-*)
  board_px=$(med "$work"/board-pixman-*) board_sdl=$(med "$work"/board-sdl-*)
  echo "| CPU on the title, 20 s, one core (median of $runs: $(cat "$work"/title-pixman-* | tr '\n' ' ')/ $(cat "$work"/title-sdl-* | tr '\n' ' ')) | $title_px % | $title_sdl % | $(ratio "$title_px" "$title_sdl") |"
  echo "| CPU on the board at rest, 20 s, one core (median of $runs: $(cat "$work"/board-pixman-* | tr '\n' ' ')/ $(cat "$work"/board-sdl-* | tr '\n' ' ')) | $board_px % | $board_sdl % | $(ratio "$board_px" "$board_sdl") |"
fi
for drawing in pixman sdl; do
  f="$work/game-$drawing"
  printf -v "over_$drawing" '%s of %s (longest %s ms, p99 %s ms)' "$(field frames-over-33ms "$f")" "$(field frames "$f")" \
    "$(field frame-longest-ms "$f")" "$(field frame-p99-ms "$f")"
  printf -v "peak_$drawing" '%s' "$(field peak-memory-mb "$f")"
done
echo "| frames over 33 ms, autoplay ${seconds} s, two cores | $over_pixman | $over_sdl | |"
echo "| peak memory, the same game | $peak_pixman MB | $peak_sdl MB | $(ratio "$peak_pixman" "$peak_sdl") |"
# The frames over 33 ms with their scenes and the part of each spent in the game's ticks: whether the
# drawing or the machine's load made them slow.
for drawing in pixman sdl; do
  grep '^slow-frame' "$work/game-$drawing" | head -12 | sed "s/^slow-frame/slow frame, $drawing:/" || true
done
