#!/usr/bin/env bash
# Builds the Debian source package and its binary packages from a clean copy of the source tree, as an
# archive would, checks them with lintian (no error, no warning), builds them a second time from
# another copy in another folder and compares the bytes, then installs both packages on this machine, starts the
# installed game headless in a fresh home, and purges them, leaving nothing behind.
# The packager is DEBFULLNAME and DEBEMAIL where they are set, else a test identity.
# Usage: scripts/debian-package-test.sh SOURCE_DIR WORK_DIR; exits 77 (skipped) where the packaging
# tools are missing or the packages cannot be installed (not root, or already installed).
set -euo pipefail
src=$(cd "$1" && pwd)
work=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in dpkg-buildpackage dh lintian fakeroot; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing (apt-get install debhelper lintian fakeroot)"; exit 77; }
done
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
export DEBFULLNAME=${DEBFULLNAME:-Lollyvale package test} DEBEMAIL=${DEBEMAIL:-package-test@example.org}
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$src" log -1 --format=%ct)}
export DEB_BUILD_OPTIONS="parallel=4"

# the tracked files and the new ones not ignored, as a fresh clone with this work would have them
copy_source() {
  mkdir -p "$1"
  (cd "$src" && git ls-files -z --cached --others --exclude-standard |
     while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
     xargs -0 cp --parents -t "$1")
}
build() { # FOLDER ARGS...: builds in FOLDER/lollyvale; the packages land in FOLDER
  local folder=$1; shift
  copy_source "$folder/lollyvale"
  (cd "$folder/lollyvale" && scripts/debian-prepare.sh && dpkg-buildpackage -us -uc "$@") \
    >"$folder/build.log" 2>&1 || { tail -40 "$folder/build.log" >&2; fail "dpkg-buildpackage $* failed (log: $folder/build.log)"; }
}

start=$SECONDS
build "$work/first"
echo "ok: source and binary packages built in $((SECONDS - start)) s"
(cd "$work/first" && ls -l ./*.dsc ./*.tar.* ./*.deb)
for deb in "$work"/first/lollyvale_*.deb "$work"/first/lollyvale-data_*.deb; do
  echo "$(basename "$deb"): $(stat -c %s "$deb") bytes, $(dpkg-deb -c "$deb" | grep -vc '/$') files"
done

# lintian on the source and both packages: its whole word, and no error or warning in it
# (its own scratch files in a folder of ours: lintian leaves some behind)
mkdir -p "$work/lintian-tmp"
TMPDIR=$work/lintian-tmp lintian -I -E --pedantic --color never "$work"/first/lollyvale_*.changes \
  >"$work/lintian.txt" 2>&1 || true
echo "lintian -I -E --pedantic says:"
sed 's/^/  /' "$work/lintian.txt"
if grep -qE '^[EW]: ' "$work/lintian.txt"; then fail "lintian finds errors or warnings"; fi
echo "ok: lintian finds no error and no warning"

# the same bytes from a second build of the same source, in another folder
start=$SECONDS
build "$work/second" -b
echo "ok: the binary packages built again in $((SECONDS - start)) s"
for deb in "$work"/first/*.deb; do
  cmp -s "$deb" "$work/second/$(basename "$deb")" || fail "$(basename "$deb") differs between two builds"
done
echo "ok: two builds make the same packages, byte for byte"

# installed on this machine, played, purged
if [ "$(id -u)" -ne 0 ]; then echo "skipped: installing the packages needs root"; exit 77; fi
for p in lollyvale lollyvale-data; do
  if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    echo "skipped: $p is installed on this machine already; not replacing it"; exit 77
  fi
done
apt=(apt-get -o DPkg::Lock::Timeout=900 -y -qq --no-install-recommends)
DEBIAN_FRONTEND=noninteractive "${apt[@]}" install "$work"/first/lollyvale_*.deb "$work"/first/lollyvale-data_*.deb \
  >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "the packages do not install"; }
trap 'DEBIAN_FRONTEND=noninteractive "${apt[@]}" purge lollyvale lollyvale-data >/dev/null 2>&1 || true' EXIT
dpkg -L lollyvale lollyvale-data | sort -u >"$work/installed"
home=$work/home
mkdir -p "$home"
log=$(env -i PATH=/usr/bin:/bin:/usr/games HOME="$home" SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy \
          lollyvale --headless --seconds 3 2>&1) || fail "the installed game did not run: $log"
grep -qF "assets /usr/share/games/lollyvale/assets" <<<"$log" || fail "the installed game did not find its pack: $log"
grep -q "scene SplashScreen" <<<"$log" || fail "the installed game did not start: $log"
env -i PATH=/usr/bin:/bin:/usr/games HOME="$home" lollyvale --help | grep -q -- --kiosk || fail "lollyvale --help"
[ -f /usr/share/man/man6/lollyvale.6.gz ] || fail "no compressed man page"
grep -qE '^# ?kiosk( = true)?$' /etc/lollyvale/lollyvale.conf || fail "the sample configuration lacks the kiosk key"
grep -qx /etc/lollyvale/lollyvale.conf <(dpkg-query -W -f='${Conffiles}\n' lollyvale | awk '{print $1}') ||
  fail "/etc/lollyvale/lollyvale.conf is not a configuration file of the package"
echo "ok: installed, the installed game plays with its pack"

DEBIAN_FRONTEND=noninteractive "${apt[@]}" purge lollyvale lollyvale-data >"$work/purge.log" 2>&1 ||
  { cat "$work/purge.log" >&2; fail "the packages do not purge"; }
trap - EXIT
left=()
while IFS= read -r f; do
  [ -f "$f" ] || [ -L "$f" ] && left+=("$f")
done <"$work/installed"
[ -e /etc/lollyvale ] && left+=(/etc/lollyvale)
[ ${#left[@]} -eq 0 ] || fail "the purge left ${left[*]}"
echo "ok: purged, nothing left"
