#pragma once
// SplashScreen: the first scene of a launch. It shows one full-screen picture for a second and then
// hands over to the title screen, at once and without a transition. It takes no input: neither a
// touch nor the back key does anything while it is shown. Where the pack comes in parts, the title
// waits for its part ("title"): the splash stays until it is in.
#include "game/common/GameLayer.h"

namespace game {

class SplashScreen final : public GameLayer {
  public:
    static eng::Ptr<eng::Scene> createScene() { return GameLayer::createScene<SplashScreen>(); }

    bool init() override;
    // Replaces the running scene by a new title screen (once the title's part of the pack is in).
    void RunMyScene(float dt);
};

} // namespace game
