#include "game/minigames/Phase4.h"

#include "game/app/GameState.h"
#include "game/common/Layout.h"
#include "game/common/SceneHelpers.h"

namespace game {

// TODO: the candy counting itself: the meadow with its trees, tractors and butterflies, the three
// questions and their candy groups, the entry run, the convoys, the praise and the idle reminder
// with the question.

bool Phase4::init() {
    if (!initMiniGame("Phase4", kStation))
        return false;
    addParticleAndHintLayers();

    background_ = createSprite(this, "Phs4_BG.png", eng::Vec2(POSX() * 384, POSY() * 512));

    createLevelButton();
    createTaskPopup();
    scheduleStartVocal();
    scheduleEnableKeyBack(2.0f);
    squeezeForTallScreen();
    return true;
}

bool Phase4::onTouchesBegan(const eng::Touch& /*touch*/) {
    if (Is_Char_Popup)
        return true;
    if (handleLevelButton())
        return true;
    // TODO: the candy groups' taps.
    return true;
}

} // namespace game
