#!/usr/bin/env bash
# Writes the sample configuration file from the program's own list of options (`--help`): every option
# that a file may hold, commented out, with its meaning.
# Usage: scripts/sample-config.sh PROGRAM OUT
set -euo pipefail
program=$1 out=$2
usage=$(ASAN_OPTIONS=detect_leaks=0 "$program" --help)
{
  cat <<'HEAD'
# Lollyvale's options for every user of this computer. A user's own file,
# ~/.config/lollyvale/lollyvale.conf, overrides these, and the command line
# overrides both.
#
# Each line "key = value" stands for the option --key value; a bare "key" or
# "key = true" turns a switch on, and "key = false" turns off a switch that an
# earlier file turned on. "#" starts a comment. Remove the "#" before a key to
# use it, e.g.:
#   kiosk
#   mute = true
HEAD
  awk '
    function flush() { if (key != "") printf "#%s\n", value == "" ? key : key " = " value; key = "" }
    # "  --key [VALUE...]  what it does", then indented lines that go on with the meaning
    /^  --/ {
      flush()
      name = substr($1, 3); value = ""; i = 2
      while (i <= NF && $i ~ /^[A-Z][A-Zx]*$/) { value = value (value == "" ? "" : " ") $i; i++ }
      text = ""
      for (; i <= NF; i++) text = text (text == "" ? "" : " ") $i
      if (name == "help" || name == "version") next # they belong on the command line
      key = name
      printf "\n#   %s\n", text
      next
    }
    /^      +/ && key != "" { text = $0; sub(/^ +/, "", text); printf "#   %s\n", text; next }
    { flush() }
    END { flush() }
  ' <<<"$usage"
} >"$out.new"
mv "$out.new" "$out"
