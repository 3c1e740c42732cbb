#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS (default 600), its corpus seeded from
# the default asset pack. Crashing inputs land in build/fuzz/findings; keep them as regression cases.
# Each target's inputs may be longer than the bound on its kind of file (engine/core/FileRead), and its
# corpus holds a file just past that bound, so that the refusal is fuzzed too.
# Usage: scripts/fuzz.sh [SECONDS]   (LV_FUZZ_PACK=DIR takes the seeds from a pack already made;
# LV_FUZZ_TARGETS="settings journal" runs only those)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
LV_WITH_FUZZ=1 scripts/setup.sh
CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLV_FUZZ=ON \
  -DLV_BUILD_TESTS=OFF -DLV_BUILD_BENCH=OFF -DLV_BUILD_ASSETS=OFF >/dev/null
cmake --build build/fuzz
# The seeds come from the release build's pack, or from the pack LV_FUZZ_PACK names.
pack=${LV_FUZZ_PACK:-build/release/assets} corpus=build/fuzz/corpus findings=build/fuzz/findings
if [ -z "${LV_FUZZ_PACK:-}" ]; then
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/release --target asset_pack
fi
mkdir -p "$findings" "$corpus"/{settings,journal,replay,particles,skeleton,atlas,picture,sound}
cp "$pack"/particles/*.plist "$corpus/particles/"
cp "$pack"/skeletons/*.json "$corpus/skeleton/"
cp "$pack"/skeletons/*.atlas "$corpus/atlas/"
ls -S "$pack"/images/*.png | tail -25 | xargs -I{} cp {} "$corpus/picture/"
ls -S "$pack"/sounds/*.mp3 | tail -10 | xargs -I{} cp {} "$corpus/sound/"
cp tests/engine/audio/fixtures/* "$corpus/sound/"
printf '{"SpineResetData": 1003, "1000": "Cat.atlas", "SpineDataFlag_Cat.atlas": true, "Scale_Ratio": 1.0}' \
  > "$corpus/settings/settings.json"
printf 'lollyvale-journal 1\nseed 5\nframe 10 down 0 384 512\nframe 12 up 0 384 512\nat 3 tap 384 200\nat 9 drag 100 100 600 700 1.5\nat 14 back\n' \
  > "$corpus/journal/hand.journal"
cp "$corpus/journal/hand.journal" "$corpus/replay/"
# The bound of each target's kind of file, in bytes (the replay's journals are parsed from memory: its
# bound is what a journal may expand to, which short inputs reach).
MB=$((1024 * 1024))
declare -A bound=([settings]=$((1 * MB)) [journal]=$((64 * MB)) [replay]=$((1 * MB)) [particles]=$((1 * MB))
                  [skeleton]=$((8 * MB)) [atlas]=$((4 * MB)) [picture]=$((64 * MB)) [sound]=$((8 * MB)))
targets=${LV_FUZZ_TARGETS:-"settings journal replay particles skeleton atlas picture sound"}
for target in $targets; do
  head -c $((bound[$target] + 1)) /dev/zero | tr '\0' ' ' > "$corpus/$target/past-the-bound"
done
pids=()
for target in $targets; do
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 build/fuzz/fuzz/fuzz_$target "$corpus/$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
    -max_len=$((bound[$target] + 65536)) -artifact_prefix="$findings/$target-" > "build/fuzz/$target.log" 2>&1 &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
for target in $targets; do
  echo "$target (inputs up to $((bound[$target] + 65536)) bytes): $(grep -E '^#[0-9]+' build/fuzz/$target.log | tail -1 | awk '{print $1, "runs,", $3, $4, $5, $6}')"
done
exit $status
