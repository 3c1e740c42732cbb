#!/usr/bin/env bash
# Makes the translators' templates again (po/lollyvale.pot, po/voices/lollyvale-voices.pot) and merges
# them into every language's catalogues. Run it after changing a text or a sentence; then translate what
# it left empty.
#   scripts/update-po.sh [BUILD_DIR]     (default build/test: its assetgen lists the sentences)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/test}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
scripts/po-templates.sh "$work" "$build/tools/assets/assetgen"
cp "$work/lollyvale.pot" po/lollyvale.pot
cp "$work/lollyvale-voices.pot" po/voices/lollyvale-voices.pot
while read -r code; do
  [ -n "$code" ] || continue
  msgmerge --quiet --update --backup=none --no-fuzzy-matching po/"$code".po po/lollyvale.pot
  msgmerge --quiet --update --backup=none --no-fuzzy-matching po/voices/"$code".po po/voices/lollyvale-voices.pot
done <po/LINGUAS
