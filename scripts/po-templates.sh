#!/usr/bin/env bash
# Writes the translators' templates, made from the sources and the pack's catalogue:
#   DIR/lollyvale.pot          the words the game shows (tr("…") in game/, pictureWord(e, "…") in the
#                              pack's pictures), its desktop entry and its description (the metainfo)
#   DIR/lollyvale-voices.pot   the voice lines' sentences, with the files that speak them and their waits
# The templates carry no date, so that making them again from the same sources gives the same files.
#   scripts/po-templates.sh DIR ASSETGEN
set -euo pipefail
out=$1 assetgen=$2
cd "$(dirname "$0")/.."

template() {
  xgettext --from-code=UTF-8 --package-name=lollyvale --msgid-bugs-address=- --add-comments=Translators: \
    --add-location=file -o - "$@" |
    sed '/^"POT-Creation-Date: /d; s/charset=CHARSET/charset=UTF-8/; /^# Copyright (C) YEAR/d; /^# FIRST AUTHOR/d
         s/^# SOME DESCRIPTIVE TITLE\./# The words Lollyvale shows, its desktop entry and its description./'
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mapfile -t sources < <(find game tools/assets/gen -name '*.cpp' -o -name '*.h' | LC_ALL=C sort)
template --language=C++ --keyword= --keyword=tr --keyword=pictureWord:2 "${sources[@]}" >"$work/code.pot"
template data/lollyvale.desktop >"$work/desktop.pot"
template data/lollyvale.metainfo.xml >"$work/metainfo.pot"
msgcat --use-first "$work/code.pot" "$work/desktop.pot" "$work/metainfo.pot" -o "$out/lollyvale.pot"
"$assetgen" --voices-pot >"$out/lollyvale-voices.pot"
