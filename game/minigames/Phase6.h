#pragma once
// Phase6: the shape and colour search, the mini-game of station 5. Eight objects hide in a garden;
// a voice names one by its shape and colour and the child taps it. The task popup introduces it
// every time it opens.
#include "game/minigames/MiniGameFrame.h"

namespace game {

class Phase6 : public MiniGameFrame {
  public:
    static const MiniGameDef kDef;

    static eng::Ptr<eng::Scene> createScene() { return GameLayer::createScene<Phase6>(); }
    const MiniGameDef& def() const override { return kDef; }

  protected:
    void buildContent() override;

  private:
    eng::Ptr<eng::Sprite> background_;
};

} // namespace game
