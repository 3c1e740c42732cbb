#!/usr/bin/env bash
# Measures how clearly the pack's voice lines speak: an offline recogniser (pocketsphinx with its
# en-us model) listens to every voice line of the pack, and the words it hears are compared with the
# sentence the catalogue says the line speaks. Prints the word error rate of each line (substituted,
# missing and extra words over the sentence's words), worst lines first, then the rate of the whole
# pack, of the letters' lines and of all the others.
#
#   tools/assets/measure-voices.sh [BUILD_DIR]          # default build/test: its pack and its assetgen
#   tools/assets/measure-voices.sh --pack DIR --lines FILE
#        FILE: one line a row, "file name<TAB>sentence" (what `assetgen --list-voices` prints)
#   tools/assets/measure-voices.sh --espeak [BUILD_DIR]
#        the same sentences spoken by the pack's earlier voice (espeak-ng, as it was made then), to
#        compare with
#
# A letter said on its own is spoken by its name ("K" is "kay"), which has no one spelling: the
# recogniser writes it as any word of its dictionary that sounds exactly like that name ("k", "kay",
# "you" for "U", "why" for "Y", "double you" for "W"). Such a word counts as the letter; a word that
# only sounds near it ("okay", "gay") does not.
#
# Installs the recogniser when it is missing (Debian 12, apt-get, as root or through sudo).
set -euo pipefail
cd "$(dirname "$0")/../.."

pack="" lines="" espeak=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ "${1:-}" = "--espeak" ]; then
  espeak=1
  shift
fi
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
[ $espeak -eq 0 ] || command -v espeak-ng >/dev/null || need+=(espeak-ng)
if [ ${#need[@]} -gt 0 ]; then
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

model=/usr/share/pocketsphinx/model/en-us
dict=$model/cmudict-en-us.dict
jobs=6

# The earlier voice: speaks every sentence into a pack of its own, as its recipe did.
if [ $espeak -eq 1 ]; then
  pack=$work/espeak
  mkdir -p "$pack/sounds"
  n=0
  while IFS=$'\t' read -r file sentence; do
    [ -n "$file" ] || continue
    n=$((n + 1))
    espeak-ng -v en-us+f3 -s 128 -p 68 -g 4 -w "$work/e$n.wav" "$sentence"
    sox "$work/e$n.wav" -r 44100 "$work/w$n.wav" pad 0.05 0.2 bass +3 treble -3 reverb 12 gain -n -3
    lame --quiet -m m -b 64 --resample 44.1 "$work/w$n.wav" "$pack/sounds/$file"
  done <"$lines"
fi

# A single capital letter is a letter said by its name, marked "=k"; "A" before a word is the article.
# Then lower case, words only; apostrophes are dropped on both sides so "that's" and "thats" agree, and
# the British spellings of the sentences meet the recogniser's American ones (they sound the same).
mark_letters() {
  sed -E 's/\b([B-Z])\b/=\L\1/g; s/\bA\b( [a-z])/a\1/g; s/\bA\b/=a/g'
}
normalise() {
  tr 'A-Z' 'a-z' | tr -d "'" | tr -c 'a-z0-9=\n' ' ' | tr -s ' ' | sed 's/^ //; s/ $//' |
    sed -E 's/\b(flav|col|fav)our/\1or/g'
}

# Every spelling the dictionary gives to each letter's name: "k kay", "k k", "u you", ... ("a" as a
# letter is EY, not the article's AH).
awk '
NR == FNR {
  word = $1; sub(/\([0-9]+\)$/, "", word)
  pron = $2; for (i = 3; i <= NF; i++) pron = pron " " $i
  if (word ~ /^[a-z]$/ && !(word == "a" && pron == "AH")) name[pron] = name[pron] " " word
  next
}
{
  word = $1; sub(/\([0-9]+\)$/, "", word); sub(/\.$/, "", word); gsub(/'\''/, "", word)
  pron = $2; for (i = 3; i <= NF; i++) pron = pron " " $i
  if (word ~ /^[a-z]+$/ && pron in name) {
    n = split(name[pron], letters, " ")
    for (i = 1; i <= n; i++) print letters[i], word
  }
}' "$dict" "$dict" | sort -u >"$work/letter-names"
echo "w double you" >>"$work/letter-names"

hear() { # line number, file, sentence
  local wav=$work/line$1.wav heard
  if ! sox -D "$pack/sounds/$2" -r 16000 -c 1 -b 16 "$wav" 2>/dev/null; then
    echo "missing or unreadable: $2" >&2
    return
  fi
  heard=$(pocketsphinx_continuous -infile "$wav" -hmm "$model/en-us" -lm "$model/en-us.lm.bin" \
    -dict "$dict" -logfn /dev/null 2>/dev/null | tr '\n' ' ' || true)
  rm -f "$wav"
  printf '%s\t%s\t%s\n' "$2" "$(printf '%s' "$3" | mark_letters | normalise)" \
    "$(printf '%s' "$heard" | normalise)" >"$work/result$1"
}

n=0
while IFS=$'\t' read -r file sentence; do
  [ -n "$file" ] || continue
  n=$((n + 1))
  while [ "$(jobs -rp | wc -l)" -ge $jobs ]; do wait -n || true; done
  hear "$n" "$file" "$sentence" &
done <"$lines"
wait
results=$work/results
: >"$results"
for ((i = 1; i <= n; i++)); do
  [ ! -f "$work/result$i" ] || cat "$work/result$i" >>"$results"
done

# Word-level edit distance of each line; a rate is all errors over all sentence words. A marked letter
# matches any spelling of its name, "double you" (two words heard) included.
awk -F'\t' '
NR == FNR { split($0, p, " "); spelling[p[1], substr($0, length(p[1]) + 2)] = 1; next }
function same(r, h) { return r == h || (substr(r, 1, 1) == "=" && (substr(r, 2), h) in spelling) }
function distance(a, b,    na, nb, x, y, i, j, d) {
  na = split(a, x, " "); nb = split(b, y, " ")
  for (i = 0; i <= na; i++) d[i, 0] = i
  for (j = 0; j <= nb; j++) d[0, j] = j
  for (i = 1; i <= na; i++)
    for (j = 1; j <= nb; j++) {
      d[i, j] = d[i - 1, j - 1] + !same(x[i], y[j])
      if (j > 1 && same(x[i], y[j - 1] " " y[j]) && d[i - 1, j - 2] < d[i, j]) d[i, j] = d[i - 1, j - 2]
      if (d[i - 1, j] + 1 < d[i, j]) d[i, j] = d[i - 1, j] + 1
      if (d[i, j - 1] + 1 < d[i, j]) d[i, j] = d[i, j - 1] + 1
    }
  words = na
  return d[na, nb]
}
# The letters game names a letter in "x.mp3" and confirms it in "thats the letter x.mp3".
function isLetterLine(file) { return file ~ /^[a-z]\.mp3$/ || file ~ /^thats the letter [a-z]\.mp3$/ }
function rate(e, w) { return w ? e / w : 0 }
{
  e = distance($2, $3)
  ++lines; errors += e; total += words
  group = isLetterLine($1) ? "letters" : "others"
  groupErrors[group] += e; groupWords[group] += words; groupLines[group]++
  printf "%.2f\t%s\t[%s]\t[%s]\n", rate(e, words), $1, $2, $3
}
END {
  printf "lines %d, words %d, errors %d, word error rate %.3f\n", lines, total, errors, rate(errors, total) > "/dev/stderr"
  for (g in groupLines)
    printf "  %s: lines %d, words %d, errors %d, word error rate %.3f\n", g, groupLines[g], groupWords[g],
      groupErrors[g], rate(groupErrors[g], groupWords[g]) > "/dev/stderr"
}' "$work/letter-names" "$results" | sort -t$'\t' -k1,1nr
