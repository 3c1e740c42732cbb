#!/usr/bin/env bash
# Includes point downward only. Prints every include that points upward and fails when there is one:
#   the engine never includes the game;
#   the engine's lower modules (core, render, skeleton, audio, store) never include engine/app;
#   engine/core includes nothing of the engine but engine/core;
#   nothing of the game below the program (game/program: command line, window run, autoplay, monkey)
#   includes the program.
# Usage: scripts/check-includes.sh [source folder]
set -u
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$top" || exit 2

found=0
# rule <what> <folders, space-separated> <pattern of a forbidden include>
rule() {
  local what=$1 folders=$2 pattern=$3 hits
  # shellcheck disable=SC2086
  hits=$(grep -rnE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($pattern)" $folders 2>/dev/null)
  if [ -n "$hits" ]; then
    echo "upward include ($what):"
    echo "$hits" | sed 's/^/  /'
    found=1
  fi
}

rule "the engine includes the game" "engine" "game/"
rule "a lower engine module includes engine/app" "engine/core engine/render engine/skeleton engine/audio engine/store" "engine/app/"
rule "engine/core includes a module above it" "engine/core" "engine/(render|skeleton|audio|store)/"
rule "a scene folder includes the program" \
  "game/app game/common game/screens game/board game/minigames game/painting game/effects game/platform" "game/program/"

[ $found = 0 ] && echo "includes point downward"
exit $found
