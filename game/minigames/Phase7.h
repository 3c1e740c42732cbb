#pragma once
// Phase7: the hidden things, the mini-game of station 6: a memory game of five pairs behind bushes,
// stones and trees. Phs7_View_Counter counts the showings (from 1); the first one introduces the
// task. Its level button stands at design x 300 and its particle layer at z 1000.
#include "game/minigames/MiniGameFrame.h"

namespace game {

class Phase7 : public MiniGameFrame {
  public:
    static constexpr int kStation = 6;

    static eng::Ptr<eng::Scene> createScene() { return GameLayer::createScene<Phase7>(); }

    bool init() override;

  protected:
    bool onTouchesBegan(const eng::Touch& touch) override;

  private:
    eng::Ptr<eng::Sprite> background2_;
    eng::Ptr<eng::Sprite> background1_;
};

} // namespace game
