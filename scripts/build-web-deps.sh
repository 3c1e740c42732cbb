#!/usr/bin/env bash
# Builds SDL2, SDL2_image, SDL2_mixer, SDL2_ttf, freetype and pugixml for WebAssembly from Debian's source
# packages (and takes pixman's header), once, into build/web-deps/prefix (static libraries and headers).
# Later runs reuse them.
# Debian's emscripten has no SDL port of its own (its ports are downloaded while building, which an
# offline machine cannot do), so the libraries are built here and linked by their full paths.
set -euo pipefail
cd "$(dirname "$0")/.."
deps=$PWD/build/web-deps
prefix=$deps/prefix
stamp=$prefix/.built
export NODE_PATH=/usr/share/nodejs # emcc's own node modules, with Debian's /usr/bin/node
[ -f "$stamp" ] && [ -f "$prefix/include/pixman-1/pixman.h" ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

# The sources come from the same Debian archive as the binary packages.
source_entry=/etc/apt/sources.list.d/lollyvale-deb-src.sources
if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list.d/ /etc/apt/sources.list 2>/dev/null; then
  echo "Adding a deb-src entry for Debian's archive: $source_entry"
  "${as_root[@]}" tee "$source_entry" >/dev/null <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
fi

mkdir -p "$deps/src" "$prefix"
cd "$deps/src"
if ! ls -d libsdl2-[0-9]*/ libsdl2-image-*/ libsdl2-mixer-*/ libsdl2-ttf-*/ freetype-[0-9]*/ pugixml-[0-9]*/ >/dev/null 2>&1; then
  apt-get source -qq libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf freetype pugixml
fi
if ! ls -d pixman-[0-9]*/ >/dev/null 2>&1; then # its Debian changes are not in the archive: the tarball
  apt-get source -qq --tar-only pixman
  tar xzf pixman_*.orig.tar.gz
fi
source_of() { ls -d "$deps/src/$1"-[0-9]*/ | head -n 1; }

# One library: configured for wasm, built without threads, installed into the prefix.
build() {
  local name=$1 dir=$2
  shift 2
  [ -f "$deps/build/$name/.installed" ] && return 0
  echo "Building $name for the browser"
  emcmake cmake -S "$dir" -B "$deps/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$deps/$name.log" 2>&1 || { tail -n 30 "$deps/$name.log"; exit 1; }
  cmake --build "$deps/build/$name" -j "${LV_JOBS:-8}" >>"$deps/$name.log" 2>&1 || { tail -n 30 "$deps/$name.log"; exit 1; }
  cmake --install "$deps/build/$name" >>"$deps/$name.log" 2>&1 || { tail -n 30 "$deps/$name.log"; exit 1; }
  touch "$deps/build/$name/.installed"
}

build SDL2 "$(source_of libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
build freetype "$(source_of freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
# Pictures: PNG through the library's own loader (no libpng), nothing else.
build SDL2_image "$(source_of libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF \
  -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
  -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_PNG=ON \
  -DSDL2IMAGE_PNG_SAVE=ON
# Sounds: MP3 and OGG through the library's built-in decoders, WAV.
build SDL2_mixer "$(source_of libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
  -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
build SDL2_ttf "$(source_of libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF

build pugixml "$(source_of pugixml)" -DPUGIXML_BUILD_TESTS=OFF
# pixman's header only: the lanes of the processor's drawing are declared with its types, but the page
# draws with WebGL and the program leaves pixman itself out.
if [ ! -f "$prefix/include/pixman-1/pixman.h" ]; then
  mkdir -p "$prefix/include/pixman-1"
  cp "$(source_of pixman)pixman/pixman.h" "$(source_of pixman)pixman/pixman-version.h" "$prefix/include/pixman-1/"
fi
# The JSON library is headers only: Debian's own serve.
mkdir -p "$prefix/include"
cp -r /usr/include/nlohmann "$prefix/include/"

touch "$stamp"
