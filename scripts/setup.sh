#!/usr/bin/env bash
# Installs the Debian packages the build needs, once. ./play runs it bare: what building and playing the
# game needs. ./test runs it with --test: that and what only the tests, benchmarks and packaging need.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libpixman-1-dev
  nlohmann-json3-dev libpugixml-dev libcairo2-dev
  festival festvox-us-slt-hts lame sox libsox-fmt-mp3 fonts-dejavu-core fonts-sil-andika gettext
  festvox-italp16k festvox-ca-ona-hts festvox-czech-dita festvox-suopuhe-lj
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  librsvg2-bin
  xvfb xauth x11-utils evilwm desktop-file-utils appstream file
  debhelper dpkg-dev fakeroot lintian python3
)
if [ "${1:-}" = --test ]; then packages+=("${test_packages[@]}"); fi
# The browser version's tools (./play --browser, and the browser test of ./test); one whose command is
# already there (a newer Node.js with its own npm) is not asked for.
if [ "${1:-}" = --test ] || [ "${1:-}" = --browser ]; then
  for tool in emscripten:emcc chromium:chromium nodejs:node npm:npm python3:python3; do
    command -v "${tool#*:}" >/dev/null 2>&1 || packages+=("${tool%%:*}")
  done
fi
if [ "${LV_WITH_FUZZ:-0}" = 1 ]; then packages+=(clang libclang-rt-14-dev); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "error: these Debian packages are missing and I can neither run as root nor use sudo:" >&2
  echo "  ${missing[*]}" >&2
  echo "Install them with: apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
