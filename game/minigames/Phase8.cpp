#include "game/minigames/Phase8.h"

#include "game/app/GameState.h"
#include "game/common/Layout.h"
#include "game/common/SceneHelpers.h"

#include <cstdio>

namespace game {

// TODO: the kitchen steps themselves: mixing, the stove, the moulds, the fridge, colouring and
// decorating, the step machine between them and the kitchen's own praise list.

int Phase8::backgroundPictureOfStep(int step) {
    if (step >= 1 && step <= 3)
        return step;
    if (step == 4)
        return 3;
    return 1;
}

bool Phase8::init() {
    if (!initMiniGame("Phase8", kStation))
        return false;
    kitchenStep_ = Phs8_View_Counter;
    addParticleAndHintLayers();

    char file[32];
    std::snprintf(file, sizeof file, "Phs8_Step%d_Bg.png", backgroundPictureOfStep(kitchenStep_));
    background_ = eng::Sprite::create(file);
    background_->setPosition(POSX() * 384, POSY() * 512);
    background_->setScale(POSX(), POSY());
    addChild(background_, 0);

    if (kitchenStep_ == 1)
        createStep1();
    // TODO: createStep2 … createStep6.

    createLevelButton();
    if (kitchenStep_ != 1)
        showLevelButton();
    scheduleEnableKeyBack(2.0f);
    holdTouchesFor(2.0f);
    if (kitchenStep_ == 1)
        scheduleStartVocal();
    squeezeForTallScreen();
    return true;
}

void Phase8::createStep1() {
    // TODO: the tools, the mixing plate and the flavour popup of the first kitchen step.
    createTaskPopup();
}

bool Phase8::onTouchesBegan(const eng::Touch& /*touch*/) {
    if (Is_Char_Popup)
        return true;
    handleLevelButton();
    return true;
}

} // namespace game
