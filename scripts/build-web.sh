#!/usr/bin/env bash
# Builds the browser version into build/web/: a folder that is the whole site (index.html and what it
# loads), for any static web host. Used by ./play --browser and ./test.
#   build/web-deps/   SDL2 and the other libraries built for WebAssembly, once (build-web-deps.sh)
#   build/web-build/  the game built with emscripten
#   build/release/    the native build, for the asset pack it generates (or the build folder given as
#                     the first argument, whose pack is used as it is)
set -euo pipefail
cd "$(dirname "$0")/.."
native=${1:-build/release}
export NODE_PATH=/usr/share/nodejs # emcc's node modules, with Debian's /usr/bin/node
jobs=${LV_JOBS:-8}
scripts/build-web-deps.sh

# The asset pack, generated as for the desktop.
if [ "$native" = build/release ]; then
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DLV_BUILD_TESTS=OFF -DLV_BUILD_BENCH=OFF >/dev/null
  cmake --build build/release -j "$jobs" --target asset_pack >/dev/null
fi
[ -d "$native/assets/images" ] || { echo "error: no asset pack in $native/assets" >&2; exit 1; }

emcmake cmake -S . -B build/web-build -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DLV_BUILD_TESTS=OFF \
  -DLV_BUILD_BENCH=OFF -DLV_BUILD_ASSETS=OFF >/dev/null
# Built for size: the program is most of what a page waits for before its first picture.
cmake --build build/web-build -j "$jobs" --target lollyvale

rm -rf build/web
python3 web/make-site.py build/web-build "$native/assets" build/web
echo "The site is in build/web/"

