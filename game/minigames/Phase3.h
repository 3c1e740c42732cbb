#pragma once
// Phase3: the letter catch, the mini-game of station 2. Letters hang in a tree; a voice names the
// letter shown most often and the child taps every copy of it while the heroine catches them.
// Phs3_View_Counter counts the showings; the first one introduces the task.
#include "game/minigames/MiniGameFrame.h"

namespace game {

class Phase3 : public MiniGameFrame {
  public:
    static const MiniGameDef kDef;

    static eng::Ptr<eng::Scene> createScene() { return GameLayer::createScene<Phase3>(); }
    const MiniGameDef& def() const override { return kDef; }

  protected:
    void buildContent() override;

  private:
    eng::Ptr<eng::Sprite> background_;
};

} // namespace game
