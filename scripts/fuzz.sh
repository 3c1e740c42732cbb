#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS (default 600), its corpus seeded from
# the default asset pack. Crashing inputs land in build/fuzz/findings; keep them as regression cases.
# Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
LV_WITH_FUZZ=1 scripts/setup.sh
CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLV_FUZZ=ON \
  -DLV_BUILD_TESTS=OFF -DLV_BUILD_BENCH=OFF -DLV_BUILD_ASSETS=OFF >/dev/null
cmake --build build/fuzz
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target asset_pack
pack=build/release/assets corpus=build/fuzz/corpus findings=build/fuzz/findings
mkdir -p "$findings" "$corpus"/{settings,journal,particles,skeleton,atlas,picture}
cp "$pack"/particles/*.plist "$corpus/particles/"
cp "$pack"/skeletons/*.json "$corpus/skeleton/"
cp "$pack"/skeletons/*.atlas "$corpus/atlas/"
ls -S "$pack"/images/*.png | tail -25 | xargs -I{} cp {} "$corpus/picture/"
printf '{"SpineResetData": 1003, "1000": "Cat.atlas", "SpineDataFlag_Cat.atlas": true, "Scale_Ratio": 1.0}' \
  > "$corpus/settings/settings.json"
printf 'lollyvale-journal 1\nseed 5\nframe 10 down 0 384 512\nframe 12 up 0 384 512\nat 3 tap 384 200\nat 9 drag 100 100 600 700 1.5\nat 14 back\n' \
  > "$corpus/journal/hand.journal"
pids=()
for target in settings journal particles skeleton atlas picture; do
  build/fuzz/fuzz/fuzz_$target "$corpus/$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/$target-" > "build/fuzz/$target.log" 2>&1 &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
for target in settings journal particles skeleton atlas picture; do
  echo "$target: $(grep -E '^#[0-9]+' build/fuzz/$target.log | tail -1 | awk '{print $1, "runs,", $3, $4}')"
done
exit $status
