#!/usr/bin/env bash
# The long random-play run: SEEDS seeds (default 100) of MINUTES virtual minutes each (default 60), run
# side by side with the sanitized game, then a count of the seeds that reached each scene and each
# kitchen step, of crashes (a status other than 0) and of sanitizer reports.
# In kiosk mode, so that the back key the random player presses on the title does not end the run.
# Usage: scripts/monkey-long.sh [build folder, default build/test] ; SEEDS=, MINUTES=, JOBS= to change,
# ASSETS= to play another pack than the build's.
set -u
build=${1:-build/test}
seeds=${SEEDS:-100}
minutes=${MINUTES:-60}
jobs=${JOBS:-$(nproc)}
out=$(mktemp -d /tmp/lollyvale-monkey-XXXXXX)
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp:print_suppressions=0"

run() {
  local seed=$1
  "$build/lollyvale" --headless --kiosk --monkey "$seed" --seed "$seed" --seconds $((minutes * 60)) \
    --data-dir "$out/data-$seed" ${ASSETS:+--assets "$ASSETS"} >"$out/$seed.log" 2>&1
  echo $? >"$out/$seed.status"
}
export -f run
export build minutes out ASSETS
seq 1 "$seeds" | xargs -P "$jobs" -I{} bash -c 'run {}'

crashes=0 reports=0
for s in $(seq 1 "$seeds"); do
  [ "$(cat "$out/$s.status")" = 0 ] || crashes=$((crashes + 1))
  grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$out/$s.log" && reports=$((reports + 1))
done
echo "seeds $seeds × $minutes min: crashes $crashes, sanitizer reports $reports"
for scene in LevelScreen Phase2 Phase3 Phase4 Phase5 Phase6 Phase7 Phase8; do
  echo "  $scene: $(grep -l "scene $scene\$" "$out"/*.log | wc -l) seeds"
done
for step in 1 2 3 4 5 6; do
  echo "  kitchen step $step: $(grep -l "Kitchen: step $step\$" "$out"/*.log | wc -l) seeds"
done
echo "logs in $out"
