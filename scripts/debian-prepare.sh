#!/usr/bin/env bash
# Writes debian/control and debian/changelog from their templates (debian/*.in): the packager's name
# and address as Debian's own tools take them (DEBFULLNAME and DEBEMAIL; DEBEMAIL may also hold both,
# "Name <address>"), the version of CMakeLists.txt, and as the date the last commit's (SOURCE_DATE_EPOCH
# where it is set), which dpkg then takes for every file's time: two builds of a commit are the same
# bytes. LV_HOMEPAGE_URL, where set, becomes the source's Homepage (debian/rules reads it too).
# Usage: DEBFULLNAME="Your Name" DEBEMAIL=you@example.org scripts/debian-prepare.sh
set -euo pipefail
cd "$(dirname "$0")/.."

name=${DEBFULLNAME:-}
email=${DEBEMAIL:-}
if [[ -z "$name" && "$email" =~ ^(.+)\ \<(.+)\>$ ]]; then
  name=${BASH_REMATCH[1]}
  email=${BASH_REMATCH[2]}
fi
if [[ -z "$name" || ! "$email" =~ ^[^@\ \<\>]+@[^@\ \<\>]+$ ]]; then
  echo "error: say who packages: DEBFULLNAME=\"Your Name\" DEBEMAIL=you@example.org $0" >&2
  exit 1
fi
maintainer="$name <$email>"

version=$(sed -n 's/^project(lollyvale VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "error: no version in CMakeLists.txt" >&2; exit 1; }

epoch=${SOURCE_DATE_EPOCH:-}
if [ -z "$epoch" ]; then
  epoch=$(git log -1 --format=%ct 2>/dev/null) ||
    { echo "error: not a git checkout: set SOURCE_DATE_EPOCH to the source's date" >&2; exit 1; }
fi
date=$(LC_ALL=C date -u -R -d "@$epoch")

homepage=${LV_HOMEPAGE_URL:-}
if [ -n "$homepage" ] && [[ ! "$homepage" =~ ^https?://[^[:space:]\"\\]+$ ]]; then
  echo "error: LV_HOMEPAGE_URL is not an http or https address: $homepage" >&2
  exit 1
fi

# sed's replacement with the values' own special characters (\, & and the separator) escaped
escaped() { printf '%s' "$1" | sed 's/[\\&|]/\\&/g'; }
sed -e "s|@MAINTAINER@|$(escaped "$maintainer")|" -e "s|@VERSION@|$version|" -e "s|@DATE@|$date|" \
    debian/changelog.in >debian/changelog
if [ -n "$homepage" ]; then
  sed -e "s|@MAINTAINER@|$(escaped "$maintainer")|" -e "s|@HOMEPAGE@|Homepage: $(escaped "$homepage")|" \
      debian/control.in >debian/control
else
  sed -e "s|@MAINTAINER@|$(escaped "$maintainer")|" -e "/@HOMEPAGE@/d" debian/control.in >debian/control
fi
echo "debian/control and debian/changelog: lollyvale $version by $maintainer, dated $date"
