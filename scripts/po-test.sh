#!/usr/bin/env bash
# The translations are valid and complete: every catalogue in po/ passes msgfmt --check, the templates in
# po/ are the ones the sources and the pack's catalogue make now, and every language of po/LINGUAS
# translates every message of both templates (none missing, empty or fuzzy). With a build folder, its
# translated desktop entry and metainfo validate and carry every language.
#   scripts/po-test.sh ASSETGEN [BUILD_DIR]
set -euo pipefail
assetgen=$1 build=${2:-}
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

scripts/po-templates.sh "$work" "$assetgen"
cmp -s "$work/lollyvale.pot" po/lollyvale.pot ||
  fail "po/lollyvale.pot is not the template the sources make now: run scripts/update-po.sh"
cmp -s "$work/lollyvale-voices.pot" po/voices/lollyvale-voices.pot ||
  fail "po/voices/lollyvale-voices.pot is not the template the catalogue makes now: run scripts/update-po.sh"
languages=0
while read -r code; do
  [ -n "$code" ] || continue
  languages=$((languages + 1))
  for pair in "po/$code.po $work/lollyvale.pot" "po/voices/$code.po $work/lollyvale-voices.pot"; do
    read -r po pot <<<"$pair"
    if [ ! -f "$po" ]; then
      fail "$po is missing"
      continue
    fi
    msgfmt --check -o /dev/null "$po" 2>"$work/check" || fail "$po: $(cat "$work/check")"
    # Every message of the template has a translation that is neither empty nor fuzzy.
    msgcmp "$po" "$pot" 2>"$work/compare" || fail "$po lacks translations: $(grep -v 'not used' "$work/compare" | head -5)"
    if msgattrib --only-fuzzy --no-obsolete "$po" | grep -q '^msgid'; then fail "$po has fuzzy messages"; fi
  done
done <po/LINGUAS
[ "$languages" -gt 0 ] || fail "po/LINGUAS names no language"

if [ -n "$build" ]; then
  desktop=$build/lollyvale.desktop metainfo=$build/org.lollyvale.Lollyvale.metainfo.xml
  found=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $found"
  if grep -v ': hint: ' <<<"$found" | grep -q .; then fail "desktop-file-validate warns: $found"; fi
  appstreamcli validate --no-net "$metainfo" >"$work/appstream" 2>&1 || fail "appstreamcli: $(cat "$work/appstream")"
  while read -r code; do
    [ -n "$code" ] || continue
    grep -q "^Comment\[$code\]=" "$desktop" || fail "the desktop entry has no $code comment"
    grep -q "<summary xml:lang=\"$code\">" "$metainfo" || fail "the metainfo has no $code summary"
  done <po/LINGUAS
fi
[ $failed -eq 0 ] && echo "ok: $languages languages, every catalogue valid and complete"
exit $failed
