#!/usr/bin/env bash
# Includes point downward only. Prints every include that points upward and fails when there is one:
#   the engine never includes the game, and neither includes the asset tools (tools/);
#   the engine's lower modules (core, render, skeleton, audio, store) never reach up to engine/app;
#   engine/core includes nothing of the engine but engine/core;
#   inside the game, each layer includes only its own and the layers below it, from the top:
#     1. the program around the game (game/program: command line, window run, autoplay, monkey),
#        which sits on top of every scene;
#     2. the application (game/app/AppDelegate) and the scene factory (game/app/Scenes.cpp), the one
#        place that knows every scene's class;
#     3. the scenes: the screens (game/screens) and the mini-games (game/minigames);
#     4. the board (game/board);
#     5. what the scenes and the board share: game/common, game/effects, game/painting;
#     6. the host side (game/platform);
#     7. the app's state: the process-wide game state, the station table, the skeleton cache and the
#        scene factory's declarations (the rest of game/app), which include nothing of the game.
# Usage: scripts/check-includes.sh [source folder]
set -u
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$top" || exit 2

found=0
report() {
  echo "upward include ($1):"
  echo "$2" | sed 's/^/  /'
  found=1
}

# rule <what> <folders, space-separated> <pattern of a forbidden include>
rule() {
  local what=$1 folders=$2 pattern=$3 hits
  # shellcheck disable=SC2086
  hits=$(grep -rnE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($pattern)" $folders 2>/dev/null)
  [ -n "$hits" ] && report "$what" "$hits"
}

rule "the engine includes the game" "engine" "game/"
rule "the engine or the game includes the asset tools" "engine game" "tools/"
rule "a lower engine module includes engine/app" "engine/core engine/render engine/skeleton engine/audio engine/store" "engine/app/"
rule "engine/core includes a module above it" "engine/core" "engine/(render|skeleton|audio|store)/"

# The layer of a file of game/ (1 is the top); 0 for a path outside the layers.
layer() {
  case $1 in
    game/program/*) echo 1 ;;
    game/app/AppDelegate.* | game/app/Scenes.cpp) echo 2 ;;
    game/screens/* | game/minigames/*) echo 3 ;;
    game/board/*) echo 4 ;;
    game/common/* | game/effects/* | game/painting/*) echo 5 ;;
    game/platform/*) echo 6 ;;
    game/app/*) echo 7 ;;
    *) echo 0 ;;
  esac
}

hits=""
while IFS=: read -r file line included; do
  from=$(layer "$file")
  to=$(layer "$included")
  if [ "$from" != 0 ] && [ "$to" != 0 ] && [ "$to" -lt "$from" ]; then
    hits+="$file:$line: includes $included (layer $to above layer $from)"$'\n'
  fi
done < <(grep -rnoE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"game/[^"]+' game 2>/dev/null |
  sed -E 's/:[[:space:]]*#[[:space:]]*include[[:space:]]*"/:/')
[ -n "$hits" ] && report "a layer of the game includes one above it" "${hits%$'\n'}"

[ $found = 0 ] && echo "includes point downward"
exit $found
