#include "game/screens/SplashScreen.h"

#include "game/app/Scenes.h"
#include "game/common/Layout.h"
#include "game/platform/demoClass.h"

#include "engine/app/Engine.h"
#include "engine/render/Sprite.h"

namespace game {

namespace {
constexpr float kSplashSeconds = 1.0f;
// Where the pack comes in parts (a page), the title's part may still be on its way when the second is
// over: the splash stays, looking again every frame, until it is in.
constexpr const char* kWaitForTitleKey = "WaitForTitle";
} // namespace

bool SplashScreen::init() {
    if (!initGameLayer(""))
        return false;
    // The base layer always has a touch listener; the splash takes no input.
    DisableTouch();

    // The title screen's Start_Vocal asks for this button again, 1.0 s after its own init.
    demoClass::QORAPromotion_HideMoreButton();

    eng::Size win = eng::Engine::get().director().getWinSize();
    eng::Ptr<eng::Sprite> picture = eng::Sprite::create("Defaultipad.png");
    picture->setPosition(win.width / 2, win.height / 2);
    picture->setScale(POSX(), POSY());
    addChild(picture);

    // Nothing else here leaves the splash, so without this timer it would stay up.
    scheduleOnce([this](float dt) { RunMyScene(dt); }, kSplashSeconds, "RunMyScene");
    squeezeForTallScreen();
    return true;
}

void SplashScreen::RunMyScene(float /*dt*/) {
    if (!scenes::titlePartIn()) {
        if (!isScheduled(kWaitForTitleKey))
            schedule([this](float dt) { RunMyScene(dt); }, kWaitForTitleKey);
        return;
    }
    unschedule(kWaitForTitleKey);
    eng::Engine::get().director().replaceScene(scenes::title());
}

} // namespace game
