#!/usr/bin/env bash
# Installs the game as a distribution would and starts what was installed:
#   1. the build's own install (default layout) into a temporary prefix;
#   2. a second, plain build in the games layout (bin in games/, data in share/games/), installed with
#      DESTDIR, and its Debian package (cpack -G DEB), listed and unpacked into a scratch folder.
# Each installed program is started headless without --assets and must find the pack it was installed
# with; the desktop entry and the metainfo must validate.
# Usage: scripts/install-test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
unset LOLLYVALE_ASSETS
fail() { echo "FAIL: $*" >&2; exit 1; }

# starts PROGRAM headless and checks that it played with the pack in PACK
starts_with_pack() {
  local program=$1 pack=$2 log
  log=$("$program" --headless --seconds 3 --data-dir "$scratch/data" 2>&1) || fail "$program did not run: $log"
  grep -qF "assets $pack" <<<"$log" || fail "$program did not find its pack $pack: $(grep 'headless run' <<<"$log")"
  grep -q "scene SplashScreen" <<<"$log" || fail "$program did not start the game"
  echo "ok: $program plays with $pack"
}

# checks the files of an installed tree: ROOT, BIN (relative), DATA (relative)
check_tree() {
  local root=$1 bin=$2 data=$3 f
  for f in "$bin/lollyvale" "$data/lollyvale/assets/images/LS_Bg.png" "$data/lollyvale/privacy.html" \
           share/applications/lollyvale.desktop share/metainfo/org.lollyvale.Lollyvale.metainfo.xml \
           share/icons/hicolor/scalable/apps/lollyvale.svg share/icons/hicolor/16x16/apps/lollyvale.png \
           share/icons/hicolor/48x48/apps/lollyvale.png share/icons/hicolor/256x256/apps/lollyvale.png \
           share/man/man6/lollyvale.6 share/doc/lollyvale/LICENSE; do
    [ -e "$root/$f" ] || fail "$root/$f is not installed"
  done
  [ -z "$(find "$root" -name '*.stamp')" ] || fail "build stamps were installed"
  local found
  found=$(desktop-file-validate "$root/share/applications/lollyvale.desktop") ||
    fail "desktop-file-validate finds fault with the desktop entry: $found"
  if grep -v ': hint: ' <<<"$found" | grep -q .; then fail "desktop-file-validate warns: $found"; fi
  appstreamcli validate --pedantic --no-net "$root/share/metainfo/org.lollyvale.Lollyvale.metainfo.xml" >/dev/null ||
    fail "appstreamcli finds fault with the metainfo: $(appstreamcli validate --pedantic --no-net "$root/share/metainfo/org.lollyvale.Lollyvale.metainfo.xml")"
  echo "ok: $root validates"
}

# 1. the default layout, from this build
cmake --install "$build" --prefix "$scratch/default" >/dev/null
check_tree "$scratch/default" bin share
starts_with_pack "$scratch/default/bin/lollyvale" "$scratch/default/share/lollyvale/assets"
mv "$scratch/default" "$scratch/moved" # a moved prefix still works
starts_with_pack "$scratch/moved/bin/lollyvale" "$scratch/moved/share/lollyvale/assets"

# 2. the games layout, in a plain build of its own that installs this build's pack
games=$build/games-layout
cmake -S "$src" -B "$games" -G Ninja -DCMAKE_BUILD_TYPE= -DLV_SANITIZE=OFF -DLV_BUILD_TESTS=OFF \
      -DLV_BUILD_BENCH=OFF -DLV_BUILD_ASSETS=OFF -DLV_PACK_DIR="$build/assets" -DCMAKE_INSTALL_PREFIX=/usr \
      -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DATADIR=share/games \
      -DLV_HOMEPAGE_URL=https://lollyvale.example.org/ >/dev/null
cmake --build "$games" >/dev/null
DESTDIR="$scratch/games" cmake --install "$games" >/dev/null
check_tree "$scratch/games/usr" games share/games
[ -f "$scratch/games/etc/lollyvale/lollyvale.conf" ] || fail "the games layout puts no configuration in /etc"
# with the web address set, the metainfo names the screenshots the build made by playing
grep -q '<image>https://lollyvale.example.org/screenshots/kitchen.png</image>' \
  "$scratch/games/usr/share/metainfo/org.lollyvale.Lollyvale.metainfo.xml" || fail "the metainfo names no screenshots"
for shot in title board minigame kitchen; do
  file "$games/screenshots/$shot.png" | grep -q 'PNG image data, 768 x 1024' || fail "no screenshot $shot.png"
done
starts_with_pack "$scratch/games/usr/games/lollyvale" "$scratch/games/usr/share/games/lollyvale/assets"

# its Debian package
rm -f "$games"/lollyvale_*.deb
(cd "$games" && cpack -G DEB >/dev/null)
deb=$(ls "$games"/lollyvale_*.deb)
dpkg-deb -c "$deb" | awk '{print $6}' >"$scratch/deb-files"
for f in ./usr/games/lollyvale ./usr/share/games/lollyvale/assets/images/LS_Bg.png \
         ./usr/share/games/lollyvale/privacy.html ./usr/share/applications/lollyvale.desktop \
         ./usr/share/metainfo/org.lollyvale.Lollyvale.metainfo.xml ./usr/share/icons/hicolor/scalable/apps/lollyvale.svg \
         ./usr/share/icons/hicolor/128x128/apps/lollyvale.png ./usr/share/man/man6/lollyvale.6 \
         ./usr/share/doc/lollyvale/LICENSE; do
  grep -qxF "$f" "$scratch/deb-files" || fail "the package lacks $f"
done
depends=$(dpkg-deb -f "$deb" Depends)
for d in libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf libpixman-1 fonts-dejavu-core; do
  grep -q "$d" <<<"$depends" || fail "the package does not depend on $d: $depends"
done
echo "ok: $(basename "$deb") lists $(wc -l <"$scratch/deb-files") entries; Depends: $depends"
dpkg-deb -x "$deb" "$scratch/unpacked"
check_tree "$scratch/unpacked/usr" games share/games
starts_with_pack "$scratch/unpacked/usr/games/lollyvale" "$scratch/unpacked/usr/share/games/lollyvale/assets"
