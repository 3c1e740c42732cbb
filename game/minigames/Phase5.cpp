#include "game/minigames/Phase5.h"

#include "game/app/GameState.h"
#include "game/common/Layout.h"
#include "game/common/SceneHelpers.h"

namespace game {

// TODO: the lollipop patterns themselves: the columns and their gaps, the candy panel, the drags
// and drops, the three puzzles and the completion.

const MiniGameDef Phase5::kDef{"Phase5", /*station*/ 4, &Phs2_View_Counter, /*keyBack*/ 2.0f,
                               /*holdTouches*/ 2.0f};

void Phase5::buildContent() {
    background_ = createSprite(this, "Phs5_Bg.png", design(384, 512));
}

} // namespace game
