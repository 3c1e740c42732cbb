#include "game/minigames/Phase3.h"

#include "game/app/GameState.h"
#include "game/common/Layout.h"
#include "game/common/SceneHelpers.h"
#include "game/platform/demoClass.h"

#include "engine/app/Engine.h"

namespace game {

// TODO: the letter catch itself: the letter field and its target letter, the heroine's walk and
// catch, the tap locks, the praise and the next letter fields, the idle reminder with the letter name.

bool Phase3::init() {
    if (!initMiniGame("Phase3", kStation))
        return false;
    demoClass::QORAPromotion_ShowHomeScreenPopup(false);
    demoClass::QORAPromotion_HideMoreButton();
    ++Phs3_View_Counter;
    addParticleAndHintLayers();

    eng::Size window = eng::Engine::get().director().getWinSize();
    background_ = createSprite(this, "Phase3_BG.png", eng::Vec2(window.width / 2, window.height / 2));

    scheduleStartVocal();
    createLevelButton();
    if (Phs3_View_Counter == 1)
        createTaskPopup();
    else
        showLevelButton();

    scheduleEnableKeyBack(1.0f);
    Touch_Enable();
    squeezeForTallScreen();
    return true;
}

void Phase3::Start_Vocal() {
    if (Phs3_View_Counter == 1)
        MiniGameFrame::Start_Vocal();
    // TODO: a later letter field: the heroine walks in, "Great!! catch some more letters.mp3", the
    // letter name.
}

bool Phase3::onTouchesBegan(const eng::Touch& /*touch*/) {
    if (Is_Char_Popup)
        return true;
    handleLevelButton(LevelButtonVisibility::NotTested);
    return true;
}

} // namespace game
