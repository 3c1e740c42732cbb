#include "game/minigames/Phase3.h"

#include "game/app/GameState.h"
#include "game/common/Layout.h"
#include "game/common/SceneHelpers.h"
#include "game/platform/demoClass.h"

namespace game {

// TODO: the letter catch itself: the letter field and its target letter, the heroine's walk and
// catch, the tap locks, the praise and the next letter fields, the idle reminder with the letter name.

const MiniGameDef Phase3::kDef{"Phase3",
                               /*station*/ 2,
                               &Phs3_View_Counter,
                               /*keyBack*/ 1.0f,
                               /*holdTouches*/ 0,
                               TaskPopupOn::FirstShowing,
                               LevelButtonVisibility::NotTested};

void Phase3::buildContent() {
    demoClass::QORAPromotion_ShowHomeScreenPopup(false);
    demoClass::QORAPromotion_HideMoreButton();
    background_ = createSprite(this, "Phase3_BG.png", design(384, 512));
}

} // namespace game
