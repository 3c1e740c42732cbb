/*
 * Reduces draws from the engine's generator; the unsigned remainder cannot be negative for n ≥ 1.
 */
#include "game/common/RandomDraws.h"

#include "engine/app/Engine.h"

namespace game {

uint32_t drawRandom() {
    return eng::Engine::get().random().next();
}

int drawBelow(int n) {
    return static_cast<int>(drawRandom() % static_cast<uint32_t>(n));
}

} // namespace game
