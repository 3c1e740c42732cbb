#include "game/minigames/Phase6.h"

#include "game/app/GameState.h"
#include "game/common/Layout.h"
#include "game/common/SceneHelpers.h"

namespace game {

// TODO: the shape and colour search itself: the garden with its swaying plants and clouds, the
// eight objects that gather and hide, the instructions in their ask order, finds and wrong taps with
// this scene's own praise and correction lists.

bool Phase6::init() {
    if (!initMiniGame("Phase6", kStation))
        return false;
    addParticleAndHintLayers();

    background_ = createSprite(this, "Phs6_BG.png", eng::Vec2(POSX() * 384, POSY() * 512));

    createLevelButton();
    createTaskPopup();
    scheduleStartVocal();
    scheduleEnableKeyBack(2.0f);
    squeezeForTallScreen();
    return true;
}

bool Phase6::onTouchesBegan(const eng::Touch& /*touch*/) {
    if (Is_Char_Popup)
        return true;
    handleLevelButton();
    return true;
}

} // namespace game
