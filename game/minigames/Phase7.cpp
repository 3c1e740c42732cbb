#include "game/minigames/Phase7.h"

#include "game/app/GameState.h"
#include "game/common/Layout.h"
#include "game/common/SceneHelpers.h"

namespace game {

// TODO: the memory game itself: the layouts, the things and their fronts, the peek, the picks and
// pairs, the three showings and the completion.

const MiniGameDef Phase7::kDef{"Phase7",
                               /*station*/ 6,
                               /*showingCounter*/ nullptr,
                               /*keyBack*/ 2.0f,
                               /*holdTouches*/ 0,
                               TaskPopupOn::FirstShowing,
                               LevelButtonVisibility::Required,
                               /*idleReminder*/ false,
                               /*levelButtonX*/ 300,
                               /*particleZ*/ 1000};

void Phase7::buildContent() {
    background2_ = createSprite(this, "Phs7_BG2.png", design(384, 512));
    background1_ = createSprite(this, "Phs7_BG1.png", design(384, 512), 3);
    background2_->runAction(eng::delay(kStartLockSeconds));
}

} // namespace game
