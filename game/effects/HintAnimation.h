#pragma once
// HintAnimation: the hint hand that shows a child where to tap or what to drag.
//
// The board and every mini-game add one of these layers to their scene, call one show operation when
// they want a hint, and HideHint() as soon as the child acts. The layer owns one hand sprite and
// reuses it: every operation first stops whatever the hand was doing, so the latest call wins.
//
// Repeat counts are unsigned: kHintForever (what a caller gets by passing -1) lasts until the hint is
// replaced or hidden. Positions are in the layer's space (screen units).
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/render/Sprite.h"

namespace game {

class HintAnimation : public eng::Layer {
  public:
    static constexpr unsigned kHintForever = 0xFFFFFFFFu;

    static eng::Ptr<HintAnimation> create();
    bool init() override;

    // Blinks at `position`, 1.5 s a cycle (fade in 0.5 s, wait 0.5 s, fade out 0.3 s, wait 0.2 s).
    // A finite count leaves the hand faded out where it was.
    void BlinkHint(eng::Vec2 position, unsigned repeat);
    // Shows a drag: after `delay` the hand slides from (fromX, fromY) to (toX, toY) in `moveSeconds`,
    // vanishes, and reappears at the start 0.2 s later, `repeat` times; then it is parked. The hand's
    // tip is drawn 50 units to the right of the points.
    void OneWayHintAnimation(float delay, float fromX, float fromY, float toX, float toY, unsigned repeat,
                             int moveSeconds);
    // Shows a back-and-forth motion: after `delay`, `repeat` times from (fromX, fromY) to (toX, toY)
    // and back, `moveSeconds` each way.
    void TwoWayHintAnimation(float delay, float fromX, float fromY, float toX, float toY, unsigned repeat,
                             int moveSeconds);
    // Stops the hint and parks the hand out of sight, fully transparent.
    void HideHint();

    // The rotation given to the hand at every show, in degrees (0 at creation; the board uses -45).
    // A change takes effect at the next hint.
    void setHandAngle(int degrees) { handAngle_ = degrees; }
    int getHandAngle() const { return handAngle_; }
    eng::Sprite* hand() const { return hand_.get(); }

  private:
    void startShowing();

    eng::Ptr<eng::Sprite> hand_;
    int handAngle_ = 0;
};

} // namespace game
