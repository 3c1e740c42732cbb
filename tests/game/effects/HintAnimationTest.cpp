// The hint hand: where it is, how it turns and fades, and when it stops.
#include "game/effects/HintAnimation.h"

#include "engine/app/HeadlessDriver.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// HideHint and a finished slide park the hand at different heights, so a test can tell from the
// position which of them ended the hint.
constexpr eng::Vec2 kParkedWhenHidden{10000, 100000};
constexpr eng::Vec2 kParkedAfterSlide{10000, 10000};

class HintAnimationTest : public ::testing::Test {
  protected:
    // The log level is set through a free function and not through the driver, so the destructor
    // has to put it back for the tests that follow.
    HintAnimationTest() {
        eng::log::setLevel(eng::LogLevel::Error);
        eng::Ptr<eng::Scene> scene = eng::Scene::create();
        hint = HintAnimation::create();
        scene->addChild(hint);
        driver.runScene(scene);
    }
    ~HintAnimationTest() override { eng::log::setLevel(eng::LogLevel::Info); }

    eng::Sprite& hand() { return *hint->hand(); }

    // Declared before hint and therefore destroyed after it, so the fixture lets go of the hint
    // while the driver still exists.
    eng::HeadlessDriver driver;
    eng::Ptr<HintAnimation> hint;
};

TEST_F(HintAnimationTest, HidingWhatShowsNothingLeavesTheHandOutOfSightAndTransparent) {
    EXPECT_EQ(hand().getOpacity(), 0);
    // 768 is the design width, so the hand waits beyond the right edge before any hint is asked
    // for.
    EXPECT_GT(hand().getPosition().x, 768);
    hint->HideHint();
    driver.step(10);
    EXPECT_EQ(hand().getOpacity(), 0);
    EXPECT_EQ(hand().getPosition(), kParkedWhenHidden);
    EXPECT_EQ(hand().getNumberOfRunningActions(), 0u);
}

TEST_F(HintAnimationTest, BlinkingWithoutEndLastsUntilHidden) {
    hint->BlinkHint({200, 300}, -1); // the way the scenes ask for an endless hint
    EXPECT_EQ(hand().getPosition(), eng::Vec2(200, 300));
    EXPECT_TRUE(hand().isVisible());
    driver.advance(0.5);
    EXPECT_EQ(hand().getOpacity(), 255); // faded in
    driver.advance(0.8);
    EXPECT_LT(hand().getOpacity(), 10); // faded out again
    // Two blinks take 3.0 s in the finite test below, so twenty minutes is about 800 blinks. A
    // large finite count in place of an endless one would have to outlast that.
    driver.advance(20 * 60.0);
    EXPECT_EQ(hand().getNumberOfRunningActions(), 1u);
    EXPECT_EQ(hand().getPosition(), eng::Vec2(200, 300));

    hint->HideHint();
    driver.step();
    EXPECT_EQ(hand().getNumberOfRunningActions(), 0u);
    EXPECT_EQ(hand().getOpacity(), 0);
    EXPECT_EQ(hand().getPosition(), kParkedWhenHidden);
}

TEST_F(HintAnimationTest, FiniteHintsEndOnTheirOwn) {
    hint->BlinkHint({200, 300}, 2);
    driver.advance(3.0 + 0.05);
    EXPECT_EQ(hand().getNumberOfRunningActions(), 0u);
    EXPECT_EQ(hand().getOpacity(), 0);
    // A finished blink leaves the hand transparent where it was, while a finished slide parks it.
    EXPECT_EQ(hand().getPosition(), eng::Vec2(200, 300));

    // Slide: 0.5 s delay, then two cycles of a 1 s move and a 0.2 s pause; then parked.
    hint->OneWayHintAnimation(0.5f, 100, 100, 400, 100, 2, 1);
    // The slide ends 0.5 + 2 * 1.2 = 2.9 s after the call. The checks fall at 2.8 s and 3.0 s, on
    // either side of it.
    driver.advance(0.5 + 2 * 1.2 - 0.1);
    EXPECT_EQ(hand().getNumberOfRunningActions(), 1u);
    driver.advance(0.2);
    EXPECT_EQ(hand().getNumberOfRunningActions(), 0u);
    EXPECT_EQ(hand().getPosition(), kParkedAfterSlide);
}

TEST_F(HintAnimationTest, OneWaySlideShowsTheTipFiftyUnitsRightOfThePoints) {
    hint->OneWayHintAnimation(0, 100, 200, 500, 600, -1, 1);
    EXPECT_EQ(hand().getPosition(), eng::Vec2(150, 200));
    driver.step();
    EXPECT_EQ(hand().getOpacity(), 255); // opaque at once
    driver.advance(1.0);
    EXPECT_FALSE(hand().isVisible()); // arrived and vanished, back at the start
    EXPECT_EQ(hand().getPosition(), eng::Vec2(150, 200));
    driver.advance(0.25);
    EXPECT_TRUE(hand().isVisible());
    // The second slide starts at 1.2 s, after a 1 s move and a 0.2 s pause. Half way, x is (150 +
    // 550) / 2 = 350 and y is (200 + 600) / 2 = 400. The hand covers about 6.7 units a frame on
    // each axis, so 12 allows nearly two frames.
    while (driver.time() < 1.2 + 0.5 + 1.0 / 60) // half way through the second slide
        driver.step();
    EXPECT_NEAR(hand().getPositionX(), 350, 12);
    EXPECT_NEAR(hand().getPositionY(), 400, 12);
}

TEST_F(HintAnimationTest, TwoWayMotionGoesThereAndBackWithoutOffset) {
    hint->TwoWayHintAnimation(1.0f, 100, 100, 300, 100, 1, 2);
    EXPECT_EQ(hand().getPosition(), eng::Vec2(100, 100));
    // After the 1 s delay the way there takes 2 s. At 100 units a second a frame is about 1.7
    // units, which the tolerance of 3 covers.
    driver.advance(1.0 + 2.0);
    EXPECT_NEAR(hand().getPositionX(), 300, 3);
    driver.advance(2.1);
    EXPECT_EQ(hand().getPosition(), eng::Vec2(100, 100));
    EXPECT_EQ(hand().getNumberOfRunningActions(), 0u);
    EXPECT_EQ(hand().getOpacity(), 255);
}

TEST_F(HintAnimationTest, ANewHintReplacesTheRunningOne) {
    hint->OneWayHintAnimation(0, 100, 100, 600, 100, -1, 1);
    driver.advance(0.5);
    hint->BlinkHint({50, 60}, -1);
    driver.advance(2.0);
    EXPECT_EQ(hand().getPosition(), eng::Vec2(50, 60));
    EXPECT_EQ(hand().getNumberOfRunningActions(), 1u);
}

TEST_F(HintAnimationTest, HandAngleAppliesFromTheNextShowOn) {
    hint->BlinkHint({50, 60}, -1);
    EXPECT_EQ(hand().getRotation(), 0);
    hint->setHandAngle(-45);
    EXPECT_EQ(hand().getRotation(), 0);
    // The unary plus turns each lambda into a plain function pointer. Without it the three would
    // have different types and could not form one list.
    for (auto show : {+[](HintAnimation& h) {
                          h.BlinkHint({1, 1}, 1);
                      },
                      +[](HintAnimation& h) { h.OneWayHintAnimation(0, 1, 1, 2, 2, 1, 1); },
                      +[](HintAnimation& h) { h.TwoWayHintAnimation(0, 1, 1, 2, 2, 1, 1); }}) {
        // A foreign angle is set before each round, so every kind of hint has to apply -45 itself
        // and cannot pass on what the round before left.
        hand().setRotation(10);
        show(*hint);
        EXPECT_EQ(hand().getRotation(), -45);
    }
}

TEST_F(HintAnimationTest, SlideStoppedWhileTheHandWasHiddenStillShowsTheNextSlide) {
    hint->OneWayHintAnimation(0, 100, 100, 400, 100, -1, 1);
    driver.advance(1.1); // between the vanishing and the reappearing
    ASSERT_FALSE(hand().isVisible());
    // The first slide is cut off before it could show the hand again, so the new one must make the
    // hand visible itself.
    hint->OneWayHintAnimation(0, 100, 100, 400, 100, -1, 1);
    driver.advance(0.5);
    EXPECT_TRUE(hand().isVisible());
}

} // namespace
} // namespace game
