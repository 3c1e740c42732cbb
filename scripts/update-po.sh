#!/usr/bin/env bash
# Makes the translators' templates again and merges them into every language's catalogues:
#   po/lollyvale.pot        the words the game shows (tr("…") in the sources), its desktop entry and
#                           its description (the metainfo)
#   po/voices/lollyvale-voices.pot   the voice lines' sentences, from the pack's catalogue
# Run it after changing a text or a sentence; then translate what msgmerge left empty or fuzzy.
#   scripts/update-po.sh [BUILD_DIR]     (default build/test: its assetgen lists the sentences)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/test}

# The templates carry no date of their own, so that making them again changes nothing by itself.
template() {
  xgettext --from-code=UTF-8 --package-name=lollyvale --msgid-bugs-address=- --add-comments=Translators: \
    --add-location=file -o - "$@" |
    sed '/^"POT-Creation-Date: /d; s/charset=CHARSET/charset=UTF-8/; /^# Copyright (C) YEAR/d; /^# FIRST AUTHOR/d
         s/^# SOME DESCRIPTIVE TITLE\./# The words Lollyvale shows, its desktop entry and its description./'
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mapfile -t sources < <(git ls-files 'game/*.cpp' 'game/*.h' | sort)
template --language=C++ --keyword= --keyword=tr "${sources[@]}" >"$work/code.pot"
template data/lollyvale.desktop >"$work/desktop.pot"
template data/lollyvale.metainfo.xml >"$work/metainfo.pot"
msgcat --use-first "$work/code.pot" "$work/desktop.pot" "$work/metainfo.pot" -o po/lollyvale.pot
"$build/tools/assets/assetgen" --voices-pot >po/voices/lollyvale-voices.pot

while read -r code; do
  [ -n "$code" ] || continue
  msgmerge --quiet --update --backup=none --no-fuzzy-matching po/"$code".po po/lollyvale.pot
  msgmerge --quiet --update --backup=none --no-fuzzy-matching po/voices/"$code".po po/voices/lollyvale-voices.pot
done <po/LINGUAS
