#include "game/minigames/Phase5.h"

#include "game/app/GameState.h"
#include "game/common/Layout.h"
#include "game/common/SceneHelpers.h"

namespace game {

// TODO: the lollipop patterns themselves: the six lollipops with their gaps, the panel of candies,
// the ripple, the drag hint, dragging and filling, the praise, the next puzzles and the idle
// reminder with "Complete the pattern.mp3".

bool Phase5::init() {
    if (!initMiniGame("Phase5", kStation))
        return false;
    ++Phs2_View_Counter;
    addParticleAndHintLayers();

    background_ = createSprite(this, "Phs5_Bg.png", eng::Vec2(POSX() * 384, POSY() * 512));

    createLevelButton();
    if (Phs2_View_Counter == 1)
        createTaskPopup();
    else
        showLevelButton();
    scheduleStartVocal();
    scheduleEnableKeyBack(2.0f);
    holdTouchesFor(2.0f);
    squeezeForTallScreen();
    return true;
}

void Phase5::Start_Vocal() {
    if (Phs2_View_Counter == 1)
        MiniGameFrame::Start_Vocal();
    // TODO: a later puzzle: the ripple along the panel, "Complete the pattern.mp3" and the idle
    // reminder.
}

bool Phase5::onTouchesBegan(const eng::Touch& /*touch*/) {
    if (Is_Char_Popup)
        return true;
    handleLevelButton();
    return true;
}

} // namespace game
