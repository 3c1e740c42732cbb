#!/usr/bin/env bash
# Runs a program on the current X display under a small window manager (evilwm), started for it and
# ended after it. Usage: scripts/with-window-manager.sh PROGRAM [ARGUMENTS...]; exits 77 (skipped)
# where evilwm is missing.
set -u
if ! command -v evilwm >/dev/null 2>&1; then
  echo "skipped: evilwm is not installed (apt-get install evilwm)"
  exit 77
fi
evilwm -fn 6x13 & # the display's own small font: a bare X server may have no other
manager=$!
trap 'kill "$manager" 2>/dev/null; wait "$manager" 2>/dev/null' EXIT
# ready once it names itself on the root window
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
"$@"
