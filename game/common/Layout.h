#pragma once
// Layout: the two factors that turn design coordinates into screen units.
//
// Every scene is laid out on a portrait design screen of 768 × 1024. A design point (x, y) goes on
// screen at (POSX() · x, POSY() · y); "scaled by POSX/POSY" means scale X = POSX(), scale Y = POSY();
// the average scale is (POSX() + POSY()) / 2. The factors are read afresh from the Director's window
// size at every call. With the fixed design resolution set at launch both are 1, but scenes use them
// everywhere all the same. I5_Width (GameState.h) is added to or subtracted from y after conversion.

#include "engine/core/Math.h"

namespace game {

inline constexpr float kDesignShortSide = 768;
inline constexpr float kDesignLongSide = 1024;

// w / 768 on a portrait window (w < h), else w / 1024.
float POSX();
// h / 768 on a landscape window (w > h), else h / 1024.
float POSY();
// (POSX() + POSY()) / 2: the uniform scale of buttons and their bounces.
float AverageScale();
// A design point in screen units: (POSX() · x, POSY() · y).
eng::Vec2 design(float x, float y);

} // namespace game
