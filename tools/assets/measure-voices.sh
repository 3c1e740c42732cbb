#!/usr/bin/env bash
# Measures how clearly the pack's voice lines speak: an offline recogniser (pocketsphinx with its
# en-us model) listens to every voice line of the pack, and the words it hears are compared with the
# sentence the catalogue says the line speaks. Prints the word error rate of each line (substituted,
# missing and extra words over the sentence's words) and of the whole pack, worst lines first.
#
#   tools/assets/measure-voices.sh [BUILD_DIR]          # default build/test: its pack and its assetgen
#   tools/assets/measure-voices.sh --pack DIR --lines FILE
#        FILE: one line a row, "file name<TAB>sentence" (what `assetgen --list-voices` prints)
#
# Installs the recogniser when it is missing (Debian 12, apt-get, as root or through sudo).
set -euo pipefail
cd "$(dirname "$0")/../.."

pack="" lines=""
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ "${1:-}" = "--pack" ]; then
  pack=$2 lines=$4
else
  build=${1:-build/test}
  pack=$build/assets
  lines=$work/lines
  "$build/tools/assets/assetgen" --list-voices >"$lines"
fi

need=()
command -v pocketsphinx_continuous >/dev/null || need+=(pocketsphinx)
[ -d /usr/share/pocketsphinx/model/en-us ] || need+=(pocketsphinx-en-us)
command -v sox >/dev/null || need+=(sox libsox-fmt-mp3)
if [ ${#need[@]} -gt 0 ]; then
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

model=/usr/share/pocketsphinx/model/en-us

# Lower case, words only; apostrophes are dropped on both sides so "that's" and "thats" agree, and the
# British spellings of the sentences meet the recogniser's American ones (they sound the same).
normalise() {
  tr 'A-Z' 'a-z' | tr -d "'" | tr -c 'a-z0-9\n' ' ' | tr -s ' ' | sed 's/^ //; s/ $//' |
    sed -E 's/\b(flav|col|fav)our/\1or/g'
}

results=$work/results
: >"$results"
n=0
while IFS=$'\t' read -r file sentence; do
  [ -n "$file" ] || continue
  n=$((n + 1))
  wav=$work/line$n.wav
  if ! sox "$pack/sounds/$file" -r 16000 -c 1 -b 16 "$wav" 2>/dev/null; then
    echo "missing or unreadable: $file" >&2
    continue
  fi
  heard=$(pocketsphinx_continuous -infile "$wav" -hmm "$model/en-us" -lm "$model/en-us.lm.bin" \
    -dict "$model/cmudict-en-us.dict" -logfn /dev/null 2>/dev/null | tr '\n' ' ' || true)
  printf '%s\t%s\t%s\n' "$file" "$(printf '%s' "$sentence" | normalise)" \
    "$(printf '%s' "$heard" | normalise)" >>"$results"
done <"$lines"

# Word-level edit distance of each line; the total rate is all errors over all sentence words.
awk -F'\t' '
function distance(a, b,    na, nb, x, y, i, j, d, cost) {
  na = split(a, x, " "); nb = split(b, y, " ")
  for (i = 0; i <= na; i++) d[i, 0] = i
  for (j = 0; j <= nb; j++) d[0, j] = j
  for (i = 1; i <= na; i++)
    for (j = 1; j <= nb; j++) {
      cost = d[i - 1, j - 1] + (x[i] != y[j])
      d[i, j] = cost
      if (d[i - 1, j] + 1 < d[i, j]) d[i, j] = d[i - 1, j] + 1
      if (d[i, j - 1] + 1 < d[i, j]) d[i, j] = d[i, j - 1] + 1
    }
  words = na
  return d[na, nb]
}
{
  e = distance($2, $3)
  errors += e; total += words
  printf "%.2f\t%s\t[%s]\t[%s]\n", (words ? e / words : 0), $1, $2, $3
}
END {
  printf "lines %d, words %d, errors %d, word error rate %.3f\n", NR, total, errors, (total ? errors / total : 0) > "/dev/stderr"
}' "$results" | sort -t$'\t' -k1,1nr
