#pragma once
// KitchenStove: kitchen step 2. The child drags the bowl with the mixture onto the stove, switches the
// stove on with its knob and off again once the timer has passed half way and before it runs out.
// Switched off in time, the moulds (step 3) follow; a timer at 98 % starts this step again.
//
// Opacity carries the state: the bowl has 255 while it waits at home and 250 once it stands on the
// stove; the knob has 255 while the stove is off and 250 while it burns. A delay running on the knob
// is its tap lock (10 s after every switch, ended early by the half-way reminder); the reminder
// sparkle's tag 10 marks that the reminder was given.
#include "game/minigames/KitchenStep.h"

#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProgressBar.h"
#include "engine/render/Sprite.h"

namespace game {

class KitchenStove final : public KitchenStep {
  public:
    static constexpr int kBowl = 1;
    static constexpr int kOnStoveOpacity = 250;
    static constexpr int kOnOpacity = 250;
    static constexpr int kRemindedTag = 10;
    static constexpr double kKnobLockSeconds = 10.0;
    static constexpr double kTimerStep = 0.3; // percent per frame
    static constexpr float kReminderPercent = 50;
    static constexpr float kBurningPercent = 80;
    static constexpr float kTooLatePercent = 98;

    explicit KitchenStove(Kitchen& kitchen) : KitchenStep(kitchen) {}

    void build() override;
    void touchBegan(const eng::Touch& touch) override;
    void touchMoved(const eng::Touch& touch) override;
    void touchEnded(const eng::Touch& touch) override;
    int selectedTool() const override { return selectedTool_; }
    HeldPiece heldPiece() const override;
    bool autoplayPlay(Hands& hands) override;

    // One frame of the stove timer while the stove burns.
    void increaseProgress();

    // Where the bowl starts, design (365, 820).
    static eng::Vec2 bowlHome();

    eng::Sprite* stoveTop() const { return stoveTop_.get(); }
    eng::Sprite* flame() const { return flame_.get(); }
    eng::Sprite* knob() const { return knob_.get(); }
    eng::Sprite* bowl() const { return bowl_.get(); }
    eng::Sprite* bowlMixture() const { return bowlMixture_.get(); }
    eng::Sprite* bowlShadow() const { return bowlShadow_.get(); }
    eng::ParticleSystem* smoke() const { return smoke_.get(); }
    eng::ParticleSystem* burningFire() const { return fire_.get(); }
    eng::ParticleSystem* reminderSparkle() const { return reminder_.get(); }
    eng::ProgressBar* timer() const { return timer_.get(); }
    bool isOnTheStove() const { return bowl_->getOpacity() == kOnStoveOpacity; }
    bool isStoveOn() const { return knob_->getOpacity() == kOnOpacity; }
    bool isTimerRunning() const;

  private:
    void tapKnob();
    void switchOn();
    void switchOff();
    void tooLate();

    eng::Ptr<eng::Sprite> stoveTop_, flame_, stoveFront_, knob_, bowl_, bowlFront_, bowlMixture_, bowlShadow_,
        timerFrame_;
    eng::Ptr<eng::ParticleSystem> smoke_, fire_, reminder_;
    eng::Ptr<eng::ProgressBar> timer_;
    int selectedTool_ = 0;
    int gasEffect_ = 0;
    bool lettingItBurn_ = false; // the autoplay waits for the failure on purpose
};

} // namespace game
