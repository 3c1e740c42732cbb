#pragma once
// Phase5: the lollipop patterns, the mini-game of station 4. Lollipops of stacked candies have gaps
// that the child fills with candies of the same kind dragged from a panel. Phs2_View_Counter counts
// the showings; the first one introduces the task.
#include "game/minigames/MiniGameFrame.h"

namespace game {

class Phase5 : public MiniGameFrame {
  public:
    static const MiniGameDef kDef;

    static eng::Ptr<eng::Scene> createScene() { return GameLayer::createScene<Phase5>(); }
    const MiniGameDef& def() const override { return kDef; }

  protected:
    void buildContent() override;

  private:
    eng::Ptr<eng::Sprite> background_;
};

} // namespace game
