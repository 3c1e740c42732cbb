#!/usr/bin/env bash
# Start-up and smoothness of the program: from process start to the first drawn frame, the longest
# frame, and the peak memory of a headless run from launch through the title, the opening run and the
# board (autoplayed), drawing every frame. Medians over RUNS runs (default 7).
# Usage: bench/startup.sh [build-dir] [runs]
set -euo pipefail
build=${1:-build/release}
runs=${2:-7}
program="$build/lollyvale"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
first=() longest=() memory=() median=()
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  out=$("$program" --headless --timing --autoplay --seed 7 --seconds 40 --data-dir "$data" --assets "$build/assets" 2>/dev/null)
  ff=$(sed -n 's/^first-frame-realtime-ns //p' <<<"$out")
  first+=($(( (ff - start) / 1000 )))
  longest+=("$(sed -n 's/^frame-longest-ms //p' <<<"$out")")
  median+=("$(sed -n 's/^frame-median-ms //p' <<<"$out")")
  memory+=("$(sed -n 's/^peak-memory-mb //p' <<<"$out")")
done
med() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo "runs: $runs"
echo "first frame after start: $(( $(med "${first[@]}") / 1000 )).$(( $(med "${first[@]}") % 1000 / 100 )) ms (median)"
echo "frame time: $(med "${median[@]}") ms median, longest $(med "${longest[@]}") ms (median over runs)"
echo "peak memory: $(med "${memory[@]}") MB (median)"
