#include "game/minigames/Phase6.h"

#include "game/app/GameState.h"
#include "game/common/Layout.h"
#include "game/common/SceneHelpers.h"

namespace game {

// TODO: the shape and colour search itself: the garden, the eight objects and their hiding places,
// the instructions, the finds and the wrong taps, the completion.

const MiniGameDef Phase6::kDef{"Phase6",         /*station*/ 5,     /*showingCounter*/ nullptr,
                               /*keyBack*/ 2.0f, /*holdTouches*/ 0, TaskPopupOn::EveryShowing};

void Phase6::buildContent() {
    background_ = createSprite(this, "Phs6_BG.png", design(384, 512));
}

} // namespace game
