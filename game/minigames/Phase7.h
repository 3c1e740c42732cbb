#pragma once
// Phase7: the hidden things, the mini-game of station 6: a memory game of five pairs behind bushes,
// stones and trees. Phs7_View_Counter counts the showings (from 1); the first one introduces the
// task. Its level button stands at design x 300 and its particle layer at z 1000.
#include "game/app/GameState.h"
#include "game/minigames/MiniGameFrame.h"

namespace game {

class Phase7 : public MiniGameFrame {
  public:
    static const MiniGameDef kDef;
    static constexpr double kStartLockSeconds = 6.5;

    static eng::Ptr<eng::Scene> createScene() { return GameLayer::createScene<Phase7>(); }
    const MiniGameDef& def() const override { return kDef; }

  protected:
    void buildContent() override;
    bool showsTaskPopup() const override { return Phs7_View_Counter == 1; }

  private:
    eng::Ptr<eng::Sprite> background1_;
    eng::Ptr<eng::Sprite> background2_;
};

} // namespace game
