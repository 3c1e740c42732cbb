/*
 * Measures the window against the design sides, choosing the side for each axis by comparing width
 * with height.
 */
#include "game/common/Layout.h"

#include "engine/app/Engine.h"

namespace game {

namespace {
eng::Size windowSize() {
    return eng::Engine::get().director().getWinSize();
}
} // namespace

float POSX() {
    eng::Size win = windowSize();
    // A square window takes the long side on both axes: 1024 × 1024 gives 1.
    return win.width < win.height ? win.width / kDesignShortSide : win.width / kDesignLongSide;
}

float POSY() {
    eng::Size win = windowSize();
    return win.width > win.height ? win.height / kDesignShortSide : win.height / kDesignLongSide;
}

float AverageScale() {
    return (POSX() + POSY()) / 2;
}

eng::Vec2 design(float x, float y) {
    return {POSX() * x, POSY() * y};
}

} // namespace game
