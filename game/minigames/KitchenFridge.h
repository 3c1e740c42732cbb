#pragma once
// KitchenFridge: kitchen step 4. The child opens the fridge, puts the tray in, waits until the cooling
// bar passes 40 % and takes the tray out before it passes 60 %.
//
// The first tap on the fridge opens its door and brings the tray up from below the screen. The tray
// dropped into the fridge closes the door; 0.4 s later the bar starts to rise by 1 % every 0.1 s and
// the fridge ignores taps until 40 % (or 10 s), when the hand blinks at its handle again. Opening it
// at most 60 % takes the candy out (step 5); above 60 % the candy is frozen and step 4 starts again.
// Left alone, the door opens by itself on the tick after 98 % and step 4 starts again 2.0 s later.
//
// The fridge's opacity tells the door: 255 closed, 250 open; its tag kInsideTag: the tray is inside.
#include "game/common/OneFingerDrag.h"
#include "game/minigames/KitchenStep.h"

#include "engine/core/Math.h"
#include "engine/render/ProgressBar.h"
#include "engine/render/Sprite.h"

#include <cstdint>

namespace game {

class KitchenFridge final : public KitchenStep {
  public:
    static constexpr int kTrayTool = 1;
    static constexpr int kInsideTag = 10;
    static constexpr uint8_t kDoorClosed = 255;
    static constexpr uint8_t kDoorOpen = 250;
    static constexpr float kReminderAt = 40; // the fridge can be opened from here on
    static constexpr float kGoodUpTo = 60;   // the candy is good while the bar is at most this
    static constexpr float kGiveUpAt = 98;   // the tick after this opens the door by itself
    static constexpr float kFirstTick = 0.4f;
    static constexpr float kTickSeconds = 0.1f;
    static constexpr float kLockSeconds = 10.0f;
    static constexpr const char* kCoolingTimer = "increaseProgressStep4";

    explicit KitchenFridge(Kitchen& kitchen);

    void build() override;
    // One tick of the cooling timer.
    void increaseProgressStep4();
    void touchBegan(const eng::Touch& touch) override;
    void touchMoved(const eng::Touch& touch) override;
    void touchEnded(const eng::Touch& touch) override;
    // 1: the tray.
    int selectedTool() const override { return selectedTool_; }
    HeldPiece heldPiece() const override;
    bool autoplayPlay(Hands& hands) override;

    eng::Sprite* tray() const { return tray_.get(); }
    eng::Sprite* iceCover() const { return iceCover_.get(); }
    eng::Sprite* mould(int k) const { return moulds_[k - 1].get(); }
    eng::Sprite* fridge() const { return fridge_.get(); }
    eng::Sprite* door() const { return door_.get(); }
    eng::ProgressBar* coolingBar() const { return coolingBar_.get(); }
    bool doorOpen() const;
    bool trayInside() const;
    // Where the tray waits once the door is open, and where it is let go into the fridge (screen units).
    static eng::Vec2 trayHome();
    eng::Rect dropArea() const;

  private:
    bool hits(const eng::Sprite* sprite, eng::Vec2 point) const;
    void hideHint();
    void blinkAtTheHandle();
    void runDoor(std::initializer_list<const char*> frames, double wait = 0);
    void openTheFridge();
    void takeTheTrayOut();
    void putTheTrayIn();

    int selectedTool_ = 0;
    bool reminded_ = false;  // the hand blinked at 40 %, once per showing
    bool askedLate_ = false; // the autoplay's choice, made once per showing
    bool late_ = false;
    OneFingerDrag finger_;
    eng::Ptr<eng::Sprite> tray_;
    eng::Ptr<eng::Sprite> iceCover_;
    eng::Ptr<eng::Sprite> moulds_[3];
    eng::Ptr<eng::Sprite> fridge_;
    eng::Ptr<eng::Sprite> door_;
    eng::Ptr<eng::ProgressBar> coolingBar_;
};

} // namespace game
