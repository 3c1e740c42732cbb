#pragma once
// Phase8: the candy kitchen, the last station's mini-game, in six kitchen steps, one showing each;
// Phs8_View_Counter holds the step and Phs8_Which_Fruit_Flavor the flavour chosen in step 1. Only
// step 1 introduces the task; steps 2–6 open with the level button shown.
//
// A step ends through goToStep: the next step (or the same one after a failure) is written into
// Phs8_View_Counter, event delivery goes off (except after step 5), and after the step's delay a new
// Phase8 replaces this one through a 0.5 s fade. The kitchen never returns to the board by itself.
#include "game/app/GameState.h"
#include "game/minigames/KitchenStep.h"
#include "game/minigames/MiniGameFrame.h"

#include "engine/core/Math.h"

#include <memory>

namespace game {

class Phase8 : public MiniGameFrame {
  public:
    static const MiniGameDef kDef;
    static constexpr double kStepFadeSeconds = 0.5;

    static eng::Ptr<eng::Scene> createScene() { return GameLayer::createScene<Phase8>(); }
    const MiniGameDef& def() const override { return kDef; }
    ~Phase8() override;

    // The kitchen step this showing builds (Phs8_View_Counter).
    int kitchenStep() const { return kitchenStep_; }
    KitchenStep* step() const { return step_.get(); }
    eng::Sprite* background() const { return background_.get(); }

    // The kitchen's praise list (r mod 7): "you doing great.mp3" has two chances in seven.
    void appreciation_Vocal(bool right) override;
    // The step machine: Phs8_View_Counter = `next`; event delivery off unless `keepEventsOn`; after
    // `delay` a new Phase8 through a 0.5 s fade.
    void goToStep(int next, double delay, bool keepEventsOn = false);

    // For the guide of the steps that begin without a word (KitchenGuide.h).
    using MiniGameFrame::playEffect;
    using MiniGameFrame::startIdleReminder;

  protected:
    void buildContent() override;
    bool showsTaskPopup() const override { return kitchenStep_ == 1; }
    void touchBegan(const eng::Touch& touch) override;
    void touchMoved(const eng::Touch& touch) override;
    void touchEnded(const eng::Touch& touch) override;
    HeldPiece heldPiece() const override { return step_ ? step_->heldPiece() : HeldPiece{}; }
    bool autoplayPlay(Hands& hands) override;
    // Guided play, in the steps that begin without a word (KitchenGuide.h).
    void replayTaskVoice() override;
    bool remindsWhenGuided() const override;

  private:
    class StepKitchen;

    static int backgroundPictureOfStep(int step);
    bool isDragging() const { return step_ && step_->selectedTool() != 0; }

    int kitchenStep_ = 0;
    eng::Ptr<eng::Sprite> background_;
    std::unique_ptr<Kitchen> stepKitchen_; // what the step sees of this scene
    std::unique_ptr<KitchenStep> step_;
};

} // namespace game
