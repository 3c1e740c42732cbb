/*
 * Looks up a tile's design position in kBoardTiles after clamping: tile 0 reads index 0, tile 150
 * index kLastTile - 1.
 */
#include "game/board/LevelScreenLayout.h"

#include "game/board/BoardRules.h"
#include "game/board/BoardTiles.h"

#include <algorithm>

namespace game {

eng::Vec2 tileDesignPosition(int tile) {
    const TilePoint& at = kBoardTiles[std::clamp(tile, 1, kLastTile) - 1];
    return {static_cast<float>(at.x), static_cast<float>(at.y)};
}

} // namespace game
