#!/usr/bin/env bash
# A whole game, measured, side by side with a reference program where one is named.
#
# Headless, autoplayed, paced to the wall clock: drawing every frame (frame times, frames over 33 ms
# with their scenes, the p99 frame, peak memory) and without drawing (peak memory). In a window (under
# Xvfb when there is no display and Xvfb is installed), with either renderer: start -> first picture
# shown (bench/firstshown.c, built here), CPU on the title for 20 s, and a whole autoplayed game's frame
# times and peak memory. When REFERENCE_PROGRAM names the command of the reference program (its
# arguments may follow, e.g. one that lifts a lock against quick restarts), the same run measures its
# start -> first picture shown, its CPU on its first screen for 20 s and its peak memory there, and
# gives our figures as ratios to it.
# Usage: bench/wholegame.sh [build-dir] [game-seconds] [startup-runs]
set -euo pipefail
build=${1:-build/release}
seconds=${2:-600}
startups=${3:-5}
program="$build/lollyvale"
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
data="$work/data"
mkdir -p "$data"
xvfb_pid=
cleanup() {
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

med() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
field() { sed -n "s/^$1 //p" <<<"$2" | head -1; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0 && a != "" && a != "-") printf "%.2f", a / b; else printf "-" }'; }

# Peak memory (MB) of a command run to its end (the kernel's count for the finished child).
peak_of() {
  python3 -c 'import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
print("%.1f" % (resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024))' "$@"
}

# CPU (% of a core) of a command over `secs` seconds after a 5 s warm-up, and its peak memory (MB).
measure() {
  local secs=$1
  shift
  "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep 5
  local t0 t1 hz rss
  hz=$(getconf CLK_TCK)
  t0=$(awk '{print $14+$15}' "/proc/$pid/stat")
  sleep "$secs"
  t1=$(awk '{print $14+$15}' "/proc/$pid/stat")
  rss=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
  kill "$pid" 2>/dev/null || true
  sleep 1
  kill -9 "$pid" 2>/dev/null || true # a program that asks before it quits
  wait "$pid" 2>/dev/null || true
  awk -v a="$t0" -v b="$t1" -v hz="$hz" -v s="$secs" -v r="$rss" \
    'BEGIN {printf "%.1f %.1f\n", (b - a) * 100 / hz / s, r / 1024}'
}

# Frame figures of a --timing run: "p99 longest over33 frames peak" and its slow frames in $work/slow-<tag>.
frames_of() {
  local tag=$1 out=$2
  grep '^slow-frame ' <<<"$out" | sed 's/^slow-frame //' >"$work/slow-$tag" || true
  echo "$(field frame-p99-ms "$out") $(field frame-longest-ms "$out") $(field frames-over-33ms "$out")" \
    "$(field frames "$out") $(field peak-memory-mb "$out")"
}

echo "load before: $(uptime | sed 's/.*load average: //')"

# ---- headless -----------------------------------------------------------------------------------------
hl_out=$("$program" --headless --timing --realtime --autoplay --seed 7 --seconds "$seconds" --data-dir "$data" \
  --assets "$build/assets" 2>/dev/null)
read -r hl_p99 hl_longest hl_over hl_frames hl_peak < <(frames_of headless "$hl_out")
hl_nodraw_peak=$(peak_of "$program" --headless --autoplay --seed 7 --seconds "$seconds" --data-dir "$data" \
  --assets "$build/assets")
hl_first=()
for _ in $(seq "$startups"); do
  start=$(date +%s%N)
  out=$("$program" --headless --timing --autoplay --seed 7 --seconds 2 --data-dir "$data" --assets "$build/assets" \
    2>/dev/null)
  ff=$(field first-frame-realtime-ns "$out")
  hl_first+=($(((ff - start) / 100000)))
done
hl_first_ms=$(awk -v t="$(med "${hl_first[@]}")" 'BEGIN {printf "%.1f", t / 10}')

# ---- in a window --------------------------------------------------------------------------------------
window=yes
if [[ -z "${DISPLAY:-}" ]]; then
  if command -v Xvfb >/dev/null; then
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
    export DISPLAY=":$(head -1 "$work/display")"
  else
    window=
  fi
fi

if [[ -n "$window" ]]; then
  cc -O2 -o "$work/firstshown" "$here/firstshown.c" -lX11
  # start -> first picture: medians of the three moments (window mapped, anything drawn, the picture).
  first_shown() {
    local maps=() draws=() shows=() m d s
    for _ in $(seq "$startups"); do
      read -r m d s < <("$work/firstshown" 20 "$@" 2>/dev/null)
      [[ "$m" == none ]] && continue
      maps+=("$m") draws+=("$d") shows+=("$s")
      sleep 1
    done
    if [[ ${#shows[@]} -eq 0 ]]; then echo "- - -"; else echo "$(med "${maps[@]}") $(med "${draws[@]}") $(med "${shows[@]}")"; fi
  }
  read -r gl_map gl_draw gl_show < <(first_shown "$program" --data-dir "$data")
  read -r sw_map sw_draw sw_show < <(first_shown "$program" --software-renderer --data-dir "$data")
  read -r cpu_gl mem_gl_title < <(measure 20 "$program" --mute --data-dir "$data")
  read -r cpu_sw mem_sw_title < <(measure 20 "$program" --software-renderer --mute --data-dir "$data")
  # A whole autoplayed game in the window: ended (as a window is closed) after the game's seconds.
  window_game() {
    local tag=$1
    shift
    "$program" "$@" --timing --mute --autoplay --seed 7 --data-dir "$data" >"$work/out-$tag" 2>/dev/null &
    local pid=$!
    sleep "$seconds"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    frames_of "$tag" "$(cat "$work/out-$tag")"
  }
  read -r wgl_p99 wgl_longest wgl_over wgl_frames wgl_peak < <(window_game window-default)
  read -r wsw_p99 wsw_longest wsw_over wsw_frames wsw_peak < <(window_game window-software --software-renderer)
  if [[ -n "${REFERENCE_PROGRAM:-}" ]]; then
    # shellcheck disable=SC2086 # the command may carry arguments
    read -r ref_map ref_draw ref_show < <(first_shown $REFERENCE_PROGRAM)
    # shellcheck disable=SC2086
    read -r cpu_ref mem_ref < <(measure 20 $REFERENCE_PROGRAM)
  fi
fi
echo "load after: $(uptime | sed 's/.*load average: //')"

# ---- the table ----------------------------------------------------------------------------------------
ref=${REFERENCE_PROGRAM:+yes}
r() { [[ -n "$ref" ]] && echo " ($(ratio "$1" "$2") x)" || true; }
echo
echo "| what | Lollyvale | reference | goal |"
echo "|---|---|---|---|"
if [[ -n "$window" ]]; then
  echo "| CPU while the title shows, 20 s | software ${cpu_sw} %$(r "$cpu_sw" "${cpu_ref:-}"), default ${cpu_gl} %$(r "$cpu_gl" "${cpu_ref:-}") | ${cpu_ref:--} % | <= 25 % with either renderer |"
  echo "| peak memory, a whole game in a window | default ${wgl_peak} MB$(r "$wgl_peak" "${mem_ref:-}"), software ${wsw_peak} MB$(r "$wsw_peak" "${mem_ref:-}") | ${mem_ref:--} MB (first screen) | <= 100 MB |"
fi
echo "| peak memory, a whole headless game | ${hl_nodraw_peak} MB without drawing, ${hl_peak} MB drawing | | <= 100 MB |"
frames_cell() { echo "$3 of $4 over 33 ms (p99 $1 ms, longest $2 ms)"; }
line="headless --realtime: $(frames_cell "$hl_p99" "$hl_longest" "$hl_over" "$hl_frames")"
if [[ -n "$window" ]]; then
  line="window, default: $(frames_cell "$wgl_p99" "$wgl_longest" "$wgl_over" "$wgl_frames"); software window: $(frames_cell "$wsw_p99" "$wsw_longest" "$wsw_over" "$wsw_frames"); $line"
fi
echo "| frames over 33 ms, a whole game ($seconds s) | $line | | none after the first frame |"
if [[ -n "$window" ]]; then
  echo "| start -> first picture shown in a window (mapped / anything drawn / picture) | default ${gl_map} / ${gl_draw} / ${gl_show} ms$(r "$gl_show" "${ref_show:-}"); software ${sw_map} / ${sw_draw} / ${sw_show} ms$(r "$sw_show" "${ref_show:-}") | ${ref_map:--} / ${ref_draw:--} / ${ref_show:--} ms | <= 0.6 x the reference's |"
fi
echo "| start -> first frame, headless (median of $startups) | ${hl_first_ms} ms | | <= 50 ms |"
echo
for f in "$work"/slow-*; do
  [[ -s "$f" ]] || continue
  echo "frames over 33 ms, ${f##*/slow-} (frame, scene, time; the first 20):"
  head -20 "$f" | sed 's/^/  /'
done
