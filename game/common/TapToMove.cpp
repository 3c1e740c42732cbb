/*
 * Turns two taps into the touches of one drag, and decorates the piece held between them. A touch
 * that takes a piece goes from Idle to Lifting, then either to Dragging, which the scene handles,
 * or to Held; the next tap passes through Placing back to Idle. Ask the takes methods before the
 * scene sees a touch, call afterSceneBegan() after it, and ended() only once takesEnded() has
 * returned true. Placing replays moves and one end into the scene's callbacks.
 */
#include "game/common/TapToMove.h"

#include "game/common/Hands.h"

#include "engine/app/Engine.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr float kGlowSmall = 1.14f, kGlowLarge = 1.3f; // of the piece
constexpr float kBreathDepth = 0.06f;                  // the piece: kLifted ± this
constexpr double kBreath = 0.45;                       // seconds each way
constexpr uint8_t kGlowDim = 140, kGlowBright = 255;
constexpr uint8_t kShadowOpacity = 120;
const eng::Color3B kGlowColour{255, 200, 40};
const eng::Vec2 kShadowOffset{12, -20};

eng::Ptr<eng::Sprite> copyOf(const eng::Sprite& piece) {
    eng::Ptr<eng::Sprite> copy = eng::Sprite::createWithTexture(piece.getTexture(), piece.getTextureRect());
    eng::Size size = piece.getContentSize();
    // The copy becomes a child of the piece, so the middle of the piece's content size puts it
    // exactly over the picture.
    copy->setPosition(size.width / 2, size.height / 2);
    copy->setFlippedX(piece.isFlippedX());
    copy->setFlippedY(piece.isFlippedY());
    return copy;
}

} // namespace

// ---- the look -------------------------------------------------------------------------------------

void HeldLook::show(eng::Node* piece, eng::Vec2 restScale) {
    // Restores a piece still shown, so its scale and parts are not lost when another takes its
    // place.
    hide();
    piece_ = piece;
    restScale_ = restScale;
    // Factors multiply the rest scale, so the piece breathes between 1.24 and 1.12 times its own
    // size and keeps its proportions.
    auto scaled = [restScale](float factor) {
        return eng::scaleTo(kBreath, restScale.x * factor, restScale.y * factor);
    };
    // The first breath in lifts it from its own size.
    eng::Ptr<eng::RepeatForever> breath =
        eng::repeatForever(eng::seq({scaled(kLifted + kBreathDepth), scaled(kLifted - kBreathDepth)}));
    breath->setTag(kBreathTag);
    piece->runAction(breath);

    auto* sprite = dynamic_cast<eng::Sprite*>(piece);
    // A piece without a picture of its own still breathes, but gets no glow or shadow.
    if (!sprite || !sprite->getTexture())
        return;
    eng::Ptr<eng::Sprite> shadow = copyOf(*sprite);
    shadow->setColor({0, 0, 0});
    shadow->setOpacity(kShadowOpacity);
    shadow->setPosition(shadow->getPosition() + kShadowOffset);
    piece->addChild(shadow, kShadowZ);

    eng::Ptr<eng::Sprite> glow = copyOf(*sprite);
    glow->setBlendMode(eng::BlendMode::Additive);
    glow->setColor(kGlowColour);
    glow->setOpacity(kGlowDim);
    glow->setScale(kGlowSmall);
    glow->runAction(eng::repeatForever(
        eng::seq({eng::spawn({eng::scaleTo(kBreath, kGlowLarge), eng::fadeTo(kBreath, kGlowBright)}),
                  eng::spawn({eng::scaleTo(kBreath, kGlowSmall), eng::fadeTo(kBreath, kGlowDim)})})));
    piece->addChild(glow, kGlowZ);
    parts_ = {shadow, glow};
}

void HeldLook::hide() {
    for (const eng::Ptr<eng::Sprite>& part : parts_)
        part->removeFromParent();
    parts_.clear();
    if (!piece_)
        return;
    // The breath stops before the scale is restored; still running, it would overwrite the scale
    // on a later frame.
    piece_->stopAllActionsByTag(kBreathTag);
    piece_->setScale(restScale_.x, restScale_.y);
    piece_ = nullptr;
}

// ---- the two taps -----------------------------------------------------------------------------------

bool TapToMove::takesBegan(const eng::Touch& touch) {
    if (phase_ == Phase::Placing)
        return true; // another finger while the placing one is down
    if (phase_ != Phase::Held || !stillHolds())
        return false;
    phase_ = Phase::Placing;
    placer_ = touch.id;
    return true;
}

void TapToMove::afterSceneBegan(const eng::Touch& touch) {
    if (phase_ != Phase::Idle)
        return;
    HeldPiece held = scene_.held();
    if (!held.piece)
        return;
    phase_ = Phase::Lifting;
    lifter_ = touch;
    held_ = held.piece;
    // Read before the breathing starts, so this is the piece's true size and not a moment of the
    // pulse.
    restScale_ = {held.piece->getScaleX(), held.piece->getScaleY()};
}

bool TapToMove::takesMoved(const eng::Touch& touch) {
    if (isHolding())
        return true;
    if (phase_ != Phase::Lifting || touch.id != lifter_.id)
        return false;
    // A wander of exactly 20 is still a tap. Beyond it the phase becomes Dragging for good, so
    // coming back to the start does not make it a tap again.
    if (touch.location.distance(lifter_.location) <= kTapSlop)
        return true;
    phase_ = Phase::Dragging; // a drag after all: the scene has it from here
    return false;
}

bool TapToMove::takesEnded(const eng::Touch& touch) {
    if (isHolding())
        return true;
    if (phase_ == Phase::Idle || touch.id != lifter_.id)
        return false;
    // The scene is asked again because it may have let the piece go during the touch; then the end
    // is passed on to it.
    if (phase_ == Phase::Lifting && scene_.held().piece == held_)
        return true;
    phase_ = Phase::Idle; // the end of a drag, or of a tap whose piece the scene let go by itself
    held_ = nullptr;
    return false;
}

void TapToMove::ended(const eng::Touch& touch) {
    if (phase_ == Phase::Lifting) {
        phase_ = Phase::Held;
        look_.show(held_, restScale_);
        return;
    }
    // Ends of other fingers were claimed by takesEnded() and are dropped here.
    if (phase_ == Phase::Placing && touch.id == placer_)
        place(touch.location);
}

bool TapToMove::stillHolds() {
    if (scene_.held().piece == held_)
        return true;
    forget();
    return false;
}

void TapToMove::forget() {
    look_.hide();
    phase_ = Phase::Idle;
    held_ = nullptr;
}

void TapToMove::place(eng::Vec2 at) {
    // Tested first, because forget() clears held_ and shrinks the piece back to its rest scale,
    // which changes its box.
    const bool onThePiece = isOn(held_, at);
    forget();
    if (onThePiece) {
        scene_.ended(fingerAt(lifter_.location)); // where it began: the piece goes back
        return;
    }
    // The finger first comes down where it took the piece, so that the piece hangs from it as it does
    // in a drag; then it slides so that the piece's tip comes onto the tapped point.
    eng::Vec2 from = lifter_.location;
    scene_.moved(fingerAt(from));
    HeldPiece held = scene_.held();
    // The tip's offset from the finger is taken off the target. Finger at (100, 100), tip at (110,
    // 130) and a tap at (300, 400) give a slide to (290, 370).
    eng::Vec2 to = held.piece ? at - (tipOf(held) - from) : from;
    slide(from, to);
}

void TapToMove::slide(eng::Vec2 from, eng::Vec2 to) {
    const float length = from.distance(to);
    // Rounded up so no step exceeds kSlideStep: a length of 30 gives 3 steps of 10. A length of 0
    // still gives one step.
    const int steps = std::max(1, static_cast<int>(std::ceil(length / kSlideStep)));
    eng::Vec2 last = from;
    // Stops as soon as the scene lets go of the piece; the end is then sent at the last point
    // reached.
    for (int s = 1; s <= steps && scene_.held().piece; ++s) {
        last = from + (to - from) * (static_cast<float>(s) / static_cast<float>(steps));
        scene_.moved(fingerAt(last));
    }
    scene_.ended(fingerAt(last));
}

eng::Touch TapToMove::fingerAt(eng::Vec2 point) const {
    // Copying the first touch keeps its id, so the scene sees the finger that took the piece.
    eng::Touch finger = lifter_;
    finger.previousLocation = finger.location;
    finger.location = point;
    finger.viewLocation = eng::Engine::get().director().convertToUI(point);
    return finger;
}

bool TapToMove::isOn(const eng::Node* piece, eng::Vec2 point) {
    if (!piece || !piece->getParent())
        return false;
    eng::Rect box = piece->getBoundingBox();
    eng::Rect around(box.minX() - kOnThePiece, box.minY() - kOnThePiece, box.size.width + 2 * kOnThePiece,
                     box.size.height + 2 * kOnThePiece);
    // The box is in the parent's space, so the window point is converted to that space before the
    // test.
    return around.containsPoint(piece->getParent()->convertToNodeSpace(point));
}

eng::Vec2 TapToMove::tipOf(const HeldPiece& held) {
    return Hands::centreOf(held.tip ? held.tip : held.piece);
}

} // namespace game
