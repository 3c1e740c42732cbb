#pragma once
// LevelScreenLayout: where the 100 tiles of the board path lie, in design units.
//
// The path winds up from the bottom left: tile 1 sits beside the figures' start places, tile 100 at
// the right end of the top loop.
#include "engine/core/Math.h"

namespace game {

// Design position of tile 1 … 100; tile numbers outside give the position of the nearest end.
eng::Vec2 tileDesignPosition(int tile);

} // namespace game
