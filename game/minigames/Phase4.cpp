#include "game/minigames/Phase4.h"

#include "game/app/GameState.h"
#include "game/common/Layout.h"
#include "game/common/SceneHelpers.h"

namespace game {

// TODO: the candy counting itself: the meadow with its trees, tractors and butterflies, the three
// questions and their candy groups, the entry run, the convoys, the praise and the idle reminder
// with the question.

const MiniGameDef Phase4::kDef{"Phase4",         /*station*/ 3,     /*showingCounter*/ nullptr,
                               /*keyBack*/ 2.0f, /*holdTouches*/ 0, TaskPopupOn::EveryShowing};

void Phase4::buildContent() {
    background_ = createSprite(this, "Phs4_BG.png", design(384, 512));
}

} // namespace game
