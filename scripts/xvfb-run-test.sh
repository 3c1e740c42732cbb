#!/usr/bin/env bash
# Runs a test program in a window on a virtual X server (Xvfb), as on a real desktop.
# Usage: scripts/xvfb-run-test.sh PROGRAM [ARGUMENTS...]; exits 77 (skipped) where Xvfb is missing.
set -u
if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v Xvfb >/dev/null 2>&1; then
  echo "skipped: Xvfb is not installed (apt-get install xvfb xauth)"
  exit 77
fi
export LV_WINDOW_VIDEODRIVER=x11
# -noreset: a test that closes its last window and opens another must not meet the server resetting
exec xvfb-run --auto-servernum --server-args="-screen 0 1920x1080x24 -nolisten tcp -noreset" "$@"
