#pragma once
// KitchenMoulds: kitchen step 3. The child lays three sticks on the tray and pours the cooked
// mixture from the bowl into the three moulds; the third mould filled leads to the fridge (step 4).
//
// The three loose sticks lie on one spot, stick 1 on top; a pick takes the first one still there. A
// dragged stick hangs 80 units above the finger and snaps to the next free place on the tray as soon
// as it comes within kSnapDistance of it during the drag, not on release. After the third stick the
// bowl slides in; tilted while held, it pours from a spout kPourOffset from its middle, and each
// mould that the spout passes within kPourDistance of fills once, with a short stream running into it
// from the bowl's lip (a picture only: no rule waits for it). A stick or the bowl let go elsewhere goes
// home. Distances are measured in the kitchen layer's space; guided play makes both
// half as wide again.
#include "game/common/OneFingerDrag.h"
#include "game/minigames/KitchenStep.h"

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace game {

class KitchenMoulds final : public KitchenStep {
  public:
    static constexpr int kSticks = 3;
    static constexpr int kBowlTool = 4;
    static constexpr int kFilledTag = 10;
    static constexpr float kSnapDistance = 35;
    static constexpr float kPourDistance = 20;
    static constexpr float kStickLift = 80;

    explicit KitchenMoulds(Kitchen& kitchen);

    void build() override;
    void touchBegan(const eng::Touch& touch) override;
    void touchMoved(const eng::Touch& touch) override;
    void touchEnded(const eng::Touch& touch) override;
    // 1 … 3: the loose stick being dragged; 4: the bowl.
    int selectedTool() const override { return selectedTool_; }
    HeldPiece heldPiece() const override;
    bool autoplayPlay(Hands& hands) override;

    // 1 + the number of sticks laid.
    int stickCount() const { return stickCount_; }
    eng::Sprite* tray() const { return tray_.get(); }
    eng::Sprite* looseStick(int k) const { return looseSticks_[k - 1].get(); }
    eng::Sprite* placedStick(int k) const { return placedSticks_[k - 1].get(); }
    eng::Sprite* mould(int k) const { return moulds_[k - 1].get(); }
    eng::Sprite* bowl() const { return bowl_.get(); }
    eng::Sprite* pourProbe() const { return pourProbe_.get(); }
    // The mixture's stream from the bowl into the mould that is filling; only a picture.
    eng::Sprite* stream() const { return stream_.get(); }
    // Where placed stick k / mould k lies, in the kitchen layer's space.
    eng::Vec2 placeOfStick(int k) const;
    eng::Vec2 placeOfMould(int k) const;
    // Where the loose sticks lie and where the bowl waits (screen units).
    static eng::Vec2 stickHome();
    static eng::Vec2 trayHome();
    // The spout's offset from the bowl's position (screen units).
    static eng::Vec2 pourOffset();
    static eng::Vec2 parked() { return {100000, 100000}; }

  private:
    eng::Vec2 inLayer(const eng::Node* child) const;
    bool hits(const eng::Sprite* sprite, eng::Vec2 point) const;
    bool hitsStick(const eng::Sprite* stick, eng::Vec2 point) const;
    void moveStick(eng::Vec2 point);
    void layStick(eng::Sprite* stick);
    void moveBowl(eng::Vec2 point);
    void bringTheBowl();
    void pourInto();
    void placeStream();
    void stopStream();
    bool allMouldsFilled() const;
    void hideHint();
    void showStickHint(float delay);

    int stickCount_ = 1;
    int selectedTool_ = 0;
    bool bowlReady_ = false; // the bowl has slid in and can be held
    OneFingerDrag finger_;
    eng::Ptr<eng::Sprite> tray_;
    eng::Ptr<eng::Sprite> placedSticks_[kSticks];
    eng::Ptr<eng::Sprite> moulds_[kSticks];
    eng::Ptr<eng::Sprite> looseSticks_[kSticks];
    eng::Ptr<eng::Sprite> bowl_;
    eng::Ptr<eng::Sprite> pourProbe_;
    eng::Ptr<eng::Sprite> stream_;
};

} // namespace game
