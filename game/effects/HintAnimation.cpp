/*
 * Shows a pointing hand that blinks at a point or slides between two, using one sprite for all
 * hints. Each hint first calls startShowing(), which drops the previous hint's actions, then sets
 * position and visibility and runs its own sequence. HideHint() ends any of them.
 */
#include "game/effects/HintAnimation.h"

#include "game/common/Layout.h"

namespace game {

namespace {

constexpr eng::Vec2 kParkedAtCreation{1000000, 1000000};
constexpr eng::Vec2 kParkedAfterSlide{10000, 10000};
constexpr eng::Vec2 kParkedWhenHidden{10000, 100000};
constexpr float kOneWayTipOffset = 50;
constexpr uint8_t kOpaque = 255;

// A fade of no duration, so that becoming opaque can be a step in a sequence, after the delay.
eng::Ptr<eng::FiniteTimeAction> becomeOpaqueAtOnce() {
    return eng::fadeTo(0, kOpaque);
}

} // namespace

eng::Ptr<HintAnimation> HintAnimation::create() {
    eng::Ptr<HintAnimation> layer = eng::make<HintAnimation>();
    if (!layer->init())
        return nullptr;
    return layer;
}

bool HintAnimation::init() {
    if (!eng::Layer::init())
        return false;
    hand_ = eng::Sprite::create("Common_Indication_Hand.png");
    hand_->setScale(AverageScale());
    hand_->setPosition(kParkedAtCreation);
    hand_->setOpacity(0);
    addChild(hand_);
    return true;
}

void HintAnimation::startShowing() {
    hand_->stopAllActions();
    // The angle is read at the start of each hint.
    hand_->setRotation(static_cast<float>(handAngle_));
}

void HintAnimation::BlinkHint(eng::Vec2 position, unsigned repeat) {
    startShowing();
    hand_->setVisible(true);
    hand_->setPosition(position);
    // One blink lasts 1.5 s, so a repeat of 3 takes 4.5 s and ends transparent.
    auto blink = eng::seq({eng::fadeIn(0.5), eng::delay(0.5), eng::fadeOut(0.3), eng::delay(0.2)});
    hand_->runAction(eng::repeat(blink, repeat));
}

void HintAnimation::OneWayHintAnimation(float delay, float fromX, float fromY, float toX, float toY,
                                        unsigned repeat, int moveSeconds) {
    // Both ends shift right by the same amount, so the slide keeps its length and direction.
    const eng::Vec2 from{fromX + kOneWayTipOffset * POSX(), fromY};
    const eng::Vec2 to{toX + kOneWayTipOffset * POSX(), toY};
    startShowing();
    // A slide stopped between its hide and its show would otherwise leave the next one invisible.
    hand_->setVisible(true);
    hand_->setPosition(from);
    // The hand is hidden while it is put back at the start, so the jump is not seen. With
    // moveSeconds 1, each pass takes 1.2 s.
    auto slide = eng::seq({eng::moveTo(moveSeconds, to), eng::make<eng::Hide>(), eng::make<eng::Place>(from),
                           eng::delay(0.2), eng::make<eng::Show>()});
    hand_->runAction(eng::seq({eng::delay(delay), becomeOpaqueAtOnce(), eng::repeat(slide, repeat),
                               eng::make<eng::Place>(kParkedAfterSlide)}));
}

void HintAnimation::TwoWayHintAnimation(float delay, float fromX, float fromY, float toX, float toY,
                                        unsigned repeat, int moveSeconds) {
    const eng::Vec2 from{fromX, fromY};
    const eng::Vec2 to{toX, toY};
    startShowing();
    hand_->setVisible(true);
    hand_->setPosition(from);
    auto backAndForth = eng::seq({eng::moveTo(moveSeconds, to), eng::moveTo(moveSeconds, from)});
    // No parking step follows: after the last return the hand stays opaque at `from` until another
    // hint or HideHint().
    hand_->runAction(eng::seq({eng::delay(delay), becomeOpaqueAtOnce(), eng::repeat(backAndForth, repeat)}));
}

void HintAnimation::HideHint() {
    // Stopped first, since a running move or fade would undo the position and opacity set below.
    hand_->stopAllActions();
    hand_->setPosition(kParkedWhenHidden);
    hand_->setOpacity(0);
}

} // namespace game
