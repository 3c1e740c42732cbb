#include "game/minigames/Phase7.h"

#include "game/app/GameState.h"
#include "game/common/Layout.h"
#include "game/common/SceneHelpers.h"

namespace game {

namespace {
constexpr int kParticleLayerZ = 1000;
constexpr double kStartLockSeconds = 6.5;
} // namespace

// TODO: the hidden things themselves: the things and their fronts in a drawn layout, the peek,
// opening two spots and judging the pair, the found pairs, the next showings and the closing voice.

bool Phase7::init() {
    if (!initMiniGame("Phase7", kStation))
        return false;
    addParticleAndHintLayers(kParticleLayerZ);

    background2_ = createSprite(this, "Phs7_BG2.png", eng::Vec2(POSX() * 384, POSY() * 512));
    background1_ = createSprite(this, "Phs7_BG1.png", eng::Vec2(POSX() * 384, POSY() * 512), 3);

    createLevelButton(eng::Vec2(POSX() * 300, POSY() * 960 + I5_Width));
    if (Phs7_View_Counter == 1) {
        createTaskPopup();
        scheduleStartVocal();
    } else {
        showLevelButton();
        // TODO: the peek of the fronts 2.0 s after a later showing opens.
    }
    background2_->runAction(eng::delay(kStartLockSeconds));
    scheduleEnableKeyBack(2.0f);
    squeezeForTallScreen();
    return true;
}

bool Phase7::onTouchesBegan(const eng::Touch& /*touch*/) {
    if (Is_Char_Popup)
        return true;
    handleLevelButton();
    return true;
}

} // namespace game
