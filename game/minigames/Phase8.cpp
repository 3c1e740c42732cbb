#include "game/minigames/Phase8.h"

#include "game/common/Layout.h"
#include "game/common/SceneHelpers.h"

#include <cstdio>

namespace game {

// TODO: the kitchen steps themselves: mixing, the stove, the moulds, the fridge, colouring and
// decorating, the step machine between them and the kitchen's own praise list.

// The kitchen writes Phs8_View_Counter itself, step by step; it advances no counter at init.
const MiniGameDef Phase8::kDef{"Phase8", /*station*/ 7, /*showingCounter*/ nullptr, /*keyBack*/ 2.0f,
                               /*holdTouches*/ 2.0f};

int Phase8::backgroundPictureOfStep(int step) {
    if (step >= 1 && step <= 3)
        return step;
    if (step == 4)
        return 3;
    return 1;
}

void Phase8::buildContent() {
    kitchenStep_ = Phs8_View_Counter;
    char file[32];
    std::snprintf(file, sizeof file, "Phs8_Step%d_Bg.png", backgroundPictureOfStep(kitchenStep_));
    background_ = eng::Sprite::create(file);
    background_->setPosition(POSX() * 384, POSY() * 512);
    background_->setScale(POSX(), POSY());
    addChild(background_, 0);
}

} // namespace game
