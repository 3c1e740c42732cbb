#pragma once
// TapToMove: every drag of a piece done by two taps as well, for children who cannot drag yet
// (--tap-to-move; Tap_To_Move in GameState.h). Off, nothing here is used.
//
// A touch that the scene answers by taking hold of a piece (heldPiece() names it) and that lifts
// again without moving more than kTapSlop is not ended in the scene: the piece stays held and shows
// it (a warm glow that breathes around it and a shadow beneath, as if lifted). The next tap places it:
// - on the held piece itself, the drag ends where it began, so the piece goes back;
// - anywhere else, the finger slides in small steps from where it went down to where the piece's tip
//   (its middle, or the point the scene names) comes onto the tapped point, and lets go there. The
//   scene's own rules judge the drop (snap, fly home, correction), and rules that act during a drag
//   (a stick that snaps on the way, a mould filled by the passing spout) act along the slide.
// While a piece is held, every touch belongs to this: the level button waits for the piece to be
// down, as it does during a drag. A touch that moves further than kTapSlop is a plain drag.
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/render/Sprite.h"

#include <functional>
#include <vector>

namespace game {

// The piece a scene holds: null for none, and for gestures that move a tool about rather than a piece
// to a place (stirring, painting), which stay drags.
struct HeldPiece {
    eng::Node* piece = nullptr;
    // The node whose middle is put where the child taps; null: the piece's own middle.
    const eng::Node* tip = nullptr;
};

// The held piece's look: lifted from the board, it grows a little and breathes, with a warm glow of
// its own picture around it and its shadow beneath (the glow and the shadow are children of the piece,
// so they follow it). Let go, it has its own size again.
class HeldLook {
  public:
    static constexpr int kGlowZ = -2;
    static constexpr int kShadowZ = -3;
    static constexpr int kBreathTag = 0x7a11;
    static constexpr float kLifted = 1.18f; // the piece's size while held, breathing ± kBreath

    // `restScale`: the piece's own scale, which it gets back when hidden.
    void show(eng::Node* piece, eng::Vec2 restScale);
    void hide();

  private:
    eng::Node* piece_ = nullptr;
    eng::Vec2 restScale_;
    std::vector<eng::Ptr<eng::Sprite>> parts_;
};

class TapToMove {
  public:
    static constexpr float kTapSlop = 20;    // design units a tap may wander
    static constexpr float kSlideStep = 12;  // the longest step of a slide
    static constexpr float kOnThePiece = 20; // a tap this close around the held piece is on it

    // The scene's side: what it holds, and its own touch rules for a touch at a window point (the
    // frame stores the point as the layer's last touch first).
    struct Scene {
        std::function<HeldPiece()> held;
        std::function<void(const eng::Touch&)> moved;
        std::function<void(const eng::Touch&)> ended;
    };
    explicit TapToMove(Scene scene) : scene_(std::move(scene)) {}

    // Before the frame's own tests: true when this touch belongs to a held piece (the tap that will
    // place it, or another finger meanwhile) and goes no further.
    bool takesBegan(const eng::Touch& touch);
    // After the scene's touchBegan: a piece taken now may come to be held.
    void afterSceneBegan(const eng::Touch& touch);
    // True when the move goes no further: a tap's wander, or any move while a piece is held.
    bool takesMoved(const eng::Touch& touch);
    // True when the end is this one's: the tap that lifts a piece, or the one that places it (any
    // other end while a piece is held goes nowhere). An end that is not, goes to the scene.
    bool takesEnded(const eng::Touch& touch);
    // Ends a touch that takesEnded() claimed: the piece becomes held, or is placed.
    void ended(const eng::Touch& touch);

    // A piece lies held between two taps.
    bool isHolding() const { return phase_ == Phase::Held || phase_ == Phase::Placing; }

  private:
    enum class Phase { Idle, Lifting, Dragging, Held, Placing };

    // Still held by the scene: false (and forgotten) when the scene let it go by itself.
    bool stillHolds();
    void forget();
    void place(eng::Vec2 at);
    void slide(eng::Vec2 from, eng::Vec2 to);
    eng::Touch fingerAt(eng::Vec2 point) const;
    static bool isOn(const eng::Node* piece, eng::Vec2 point);
    static eng::Vec2 tipOf(const HeldPiece& held);

    Scene scene_;
    Phase phase_ = Phase::Idle;
    eng::Touch lifter_;         // the finger that took the piece, as it went down
    int placer_ = 0;            // the finger of the tap that places it
    eng::Node* held_ = nullptr; // the piece shown held
    eng::Vec2 restScale_;       // its scale as the scene took it
    HeldLook look_;
};

} // namespace game
