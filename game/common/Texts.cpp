/*
 * Looks up the current engine at each call, so tr() works without one too.
 */
#include "game/common/Texts.h"

#include "engine/app/Engine.h"

namespace game {

std::string tr(const std::string& english) {
    const eng::Engine* engine = eng::Engine::current();
    return engine ? engine->texts().translate(english) : english;
}

} // namespace game
