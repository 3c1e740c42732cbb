#pragma once
// Phase1: the opening run between the title screen and the board. In a garden before a door, the
// heroine and the cat run in from the left, the heroine asks whether the child is ready for the fun,
// the door opens and both run off to the right into the board.
//
// Timeline: run-in 0 … 2.5 s, idling until 4.0 s, the question from 4.5 s, the run-off when her
// lip-sync animation ends (2.0 s), then the board. The home button (at any time) and the back key
// (from 2.0 s) return to the title screen and leave nothing behind: no pending voice, no run-off.
#include "game/common/GameLayer.h"

#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"

namespace game {

class Phase1 final : public GameLayer {
  public:
    static eng::Ptr<eng::Scene> createScene() { return GameLayer::createScene<Phase1>(); }

    bool init() override;

    // The question and the run-off; 4.0 s after init.
    void speakVocal();
    // Every 0.1 s: idle animations for the heroine and the cat while they stand still.
    void char_Random_Anim();

    // The elements, for those who look at the scene from outside.
    eng::Sprite* background() const { return background1_.get(); }
    eng::Sprite* door() const { return door_.get(); }
    eng::SkeletonNode* heroine() const { return heroine_.get(); }
    eng::SkeletonNode* cat() const { return cat_.get(); }
    eng::Sprite* homeButton() const { return homeButton_.get(); }

  protected:
    bool onTouchesBegan(const eng::Touch& touch) override;
    void onKeyReleased(eng::KeyCode key) override;

  private:
    void createScenery();
    void createCharacters();
    void runIn();
    void createShadowsAndHomeButton();
    void runOff();
    // Stops everything that would go on playing or lead on to the board.
    void stopTheRun();
    void idleHeroine();
    void idleCat();

    eng::Ptr<eng::Sprite> background1_;
    eng::Ptr<eng::Sprite> door_;
    eng::Ptr<eng::SkeletonNode> heroine_;
    eng::Ptr<eng::SkeletonNode> cat_;
    eng::Ptr<eng::Sprite> homeButton_;
};

} // namespace game
