#pragma once
// Phase8: the candy kitchen, the mini-game of station 7, in six kitchen steps, one showing each;
// Phs8_View_Counter holds the step. Step 1 introduces the task.
#include "game/app/GameState.h"
#include "game/minigames/MiniGameFrame.h"

namespace game {

class Phase8 : public MiniGameFrame {
  public:
    static const MiniGameDef kDef;

    static eng::Ptr<eng::Scene> createScene() { return GameLayer::createScene<Phase8>(); }
    const MiniGameDef& def() const override { return kDef; }
    // The kitchen step this showing builds (Phs8_View_Counter).
    int kitchenStep() const { return kitchenStep_; }

  protected:
    void buildContent() override;
    bool showsTaskPopup() const override { return kitchenStep_ == 1; }

  private:
    static int backgroundPictureOfStep(int step);

    int kitchenStep_ = 0;
    eng::Ptr<eng::Sprite> background_;
};

} // namespace game
