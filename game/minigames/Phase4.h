#pragma once
// Phase4: the candy counting, the mini-game of station 3. Candy groups lie on a meadow; a voice asks
// for the groups with less or more than so many candies and the child taps every group that fits.
// The task popup introduces it every time it opens.
#include "game/minigames/MiniGameFrame.h"

namespace game {

class Phase4 : public MiniGameFrame {
  public:
    static const MiniGameDef kDef;

    static eng::Ptr<eng::Scene> createScene() { return GameLayer::createScene<Phase4>(); }
    const MiniGameDef& def() const override { return kDef; }

  protected:
    void buildContent() override;

  private:
    eng::Ptr<eng::Sprite> background_;
};

} // namespace game
