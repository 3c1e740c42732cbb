/*
 * Checks the free helper functions that scenes share, from layout factors and node creation to
 * sounds and button effects. The fixture's headless driver supplies the window size, the clock,
 * the sound log and the data folder. Helpers that build nodes are checked right after the call.
 * Effects are attached to a button in a running scene, and the driver is then stepped or advanced
 * so that their actions play. Tests that depend on scaling switch to the wide window before
 * creating anything.
 */
#include "game/common/SceneHelpers.h"

#include "game/common/TestSkeletonFiles.h"

#include "engine/app/HeadlessDriver.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class SceneHelpersTest : public ::testing::Test {
  protected:
    // A landscape window 1536 × 1024 gives POSX 1.5 and POSY 4/3, so a wrong factor shows.
    void useWideWindow() {
        driver.director().setDesignResolutionSize(1536, 1024, eng::ResolutionPolicy::ExactFit);
    }

    // GoogleTest builds a new fixture for each test, so the sound events counted below come from
    // that test alone.
    eng::HeadlessDriver driver;
};

struct WindowCase {
    float width, height;
    float posx, posy;
};

// The window changes within one test, so a factor cached at the first call would already fail at
// the second row, where 1 must become 2.
TEST_F(SceneHelpersTest, LayoutFactorsFollowTheWindowAtEveryCall) {
    const WindowCase cases[] = {
        {768, 1024, 1, 1},           // the game's design resolution
        {1536, 2048, 2, 2},          // portrait, twice as large
        {384, 1024, 0.5f, 1},        // portrait: x by 768, y by 1024
        {1536, 1024, 1.5f, 4 / 3.f}, // landscape: x by 1024, y by 768
        {1024, 1024, 1, 1},          // square: both by 1024
    };
    // In portrait and square windows x is divided by 768 or 1024 as the rows show. For example 384
    // x 1024 gives 384 / 768 = 0.5 and 1024 / 1024 = 1, and so an average of 0.75.
    for (const WindowCase& c : cases) {
        driver.director().setDesignResolutionSize(c.width, c.height, eng::ResolutionPolicy::ExactFit);
        EXPECT_FLOAT_EQ(POSX(), c.posx) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ(POSY(), c.posy) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ(AverageScale(), (c.posx + c.posy) / 2);
    }
}

TEST_F(SceneHelpersTest, CreateSpriteScalesOnlyUnderALayer) {
    useWideWindow();
    auto layer = eng::Layer::create();
    auto plain = eng::Node::create();
    auto sprite = eng::Sprite::create("Board.png");

    auto onLayer = createSprite(layer.get(), "Die.png", 10, 20);
    auto onNode = createSprite(plain.get(), "Die.png", eng::Vec2(10, 20));
    // The sprite stands for a parent that is a node but not a layer, and the z of 3 shows that the
    // order is still passed on when no scale is applied.
    auto onSprite = createSprite(sprite.get(), "Die.png", eng::Vec2(10, 20), 3);
    auto withZ = createSprite(layer.get(), "Die.png", 30, 40, 7);

    EXPECT_FLOAT_EQ(onLayer->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(onLayer->getScaleY(), 4 / 3.f);
    // Both parents that are not layers leave the scale at 1, even though the factors here are 1.5
    // and 4/3.
    for (eng::Sprite* unscaled : {onNode.get(), onSprite.get()}) {
        EXPECT_FLOAT_EQ(unscaled->getScaleX(), 1);
        EXPECT_FLOAT_EQ(unscaled->getScaleY(), 1);
    }
    EXPECT_EQ(onLayer->getParent(), layer.get());
    EXPECT_EQ(onSprite->getParent(), sprite.get());
    EXPECT_EQ(onLayer->getPosition(), eng::Vec2(10, 20)) << "positions come in screen units already";
    EXPECT_EQ(onLayer->getLocalZOrder(), 0);
    EXPECT_EQ(onSprite->getLocalZOrder(), 3);
    EXPECT_EQ(withZ->getLocalZOrder(), 7);
    EXPECT_EQ(withZ->getFileName(), "Die.png");
}

TEST_F(SceneHelpersTest, CreateSpriteWithoutAParentReturnsAnUnattachedSprite) {
    // A null parent skips the attaching and nothing else: the sprite still gets its picture and
    // position, and the caller decides where it goes.
    auto sprite = createSprite(nullptr, "Die.png", 1, 2);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getParent(), nullptr);
    EXPECT_EQ(sprite->getPosition(), eng::Vec2(1, 2));
}

TEST_F(SceneHelpersTest, LabelsAreAnchoredScaledTaggedAtZOneAndOnlyTheSystemFontOneIsTinted) {
    useWideWindow();
    auto layer = eng::Layer::create();
    // The colour differs from white in each channel, so a label that took it cannot be mistaken
    // for one that ignored it.
    const eng::Color3B red{200, 10, 10};
    auto ttf = createLabel(layer.get(), "Yes", "arialbd_0.ttf", 100, 200, 40, red, 1);
    auto system = createLabelSystem(layer.get(), "No", "Arial", 300, 400, 30, red, 2);

    for (eng::Label* label : {ttf.get(), system.get()}) {
        EXPECT_EQ(label->getAnchorPoint(), eng::Vec2(0.5f, 0.7f));
        EXPECT_FLOAT_EQ(label->getScaleX(), 1.5f);
        EXPECT_FLOAT_EQ(label->getScaleY(), 4 / 3.f);
        EXPECT_EQ(label->getLocalZOrder(), 1);
        EXPECT_EQ(label->getParent(), layer.get());
        EXPECT_EQ(label->getDef().dimensions, eng::Size()) << "unlimited size";
        EXPECT_EQ(label->getDef().hAlignment, eng::TextHAlignment::Left);
        EXPECT_EQ(label->getDef().vAlignment, eng::TextVAlignment::Top);
    }
    EXPECT_EQ(ttf->getPosition(), eng::Vec2(100, 200));
    EXPECT_EQ(ttf->getTag(), 1);
    EXPECT_EQ(ttf->getDef().textColor, eng::Color3B::white()) << "the TrueType form ignores its colour";
    EXPECT_EQ(system->getTag(), 2);
    EXPECT_EQ(system->getDef().textColor, red);
}

TEST_F(SceneHelpersTest, GetAnimationDurationMatchesNamesByteForByte) {
    auto files = testing::writeTestSkeleton(driver.dataDir());
    auto skeleton = eng::SkeletonNode::create(files.skeleton, files.atlas);
    // Case and a trailing blank both count in the lookup. A name that is not found gives 0 rather
    // than an error, and so does a null skeleton below, so callers can't tell a missing animation
    // from one without length.
    const std::pair<const char*, float> cases[] = {
        {"Walk", 1.0f}, {"Idle", 0.5f}, {"walk", 0}, {"WALK", 0}, {"Walk ", 0}, {"", 0}, {"Jump", 0},
    };
    for (const auto& [name, seconds] : cases)
        EXPECT_FLOAT_EQ(GetAnimationDuration(skeleton.get(), name), seconds) << '"' << name << '"';
    EXPECT_FLOAT_EQ(GetAnimationDuration(nullptr, "Walk"), 0);
}

TEST_F(SceneHelpersTest, HideSlotAndShowSlotSetTheSlotsAlpha) {
    auto files = testing::writeTestSkeleton(driver.dataDir());
    auto skeleton = eng::SkeletonNode::create(files.skeleton, files.atlas);
    HideSlot(skeleton.get(), "Eye");
    EXPECT_FLOAT_EQ(skeleton->getSlotAlpha("Eye"), 0);
    ShowSlot(skeleton.get(), "Eye");
    EXPECT_FLOAT_EQ(skeleton->getSlotAlpha("Eye"), 1);
    // In the test skeleton "eye" is the name of the attachment. The slot stands at alpha 1 here,
    // so a match by attachment, or one that ignores case, would show as 0.
    HideSlot(skeleton.get(), "eye"); // not the slot's name: nothing changes
    EXPECT_FLOAT_EQ(skeleton->getSlotAlpha("Eye"), 1);
}

TEST_F(SceneHelpersTest, TheTwoButtonSoundsPlayOnceWithoutLoop) {
    TapSound();
    TapButtonSound();
    // The log keeps the order of the calls, so entry 0 belongs to TapSound and entry 1 to
    // TapButtonSound.
    const auto& events = driver.sounds().events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].file, "Tap Button.mp3");
    EXPECT_EQ(events[1].file, "Other button.mp3");
    for (const auto& event : events) {
        EXPECT_EQ(event.kind, eng::SoundEvent::Kind::PlayEffect);
        EXPECT_FALSE(event.loop);
    }
}

TEST_F(SceneHelpersTest, TapEffectPeaksAtATenthAboveTheAverageScaleEarlyAndSettlesOnIt) {
    useWideWindow();
    // The factors 1.5 and 4/3 average to about 1.417, so the peak is expected near 1.558, within
    // about 0.014.
    const float average = (1.5f + 4 / 3.f) / 2;
    auto scene = eng::Scene::create();
    auto button = eng::Node::create();
    scene->addChild(button);
    driver.runScene(scene);
    driver.step();

    TapEffect(button.get());
    ASSERT_NE(button->getActionByTag(kTapEffectTag), nullptr);
    float largest = 0;
    int peakFrame = 0;
    // 24 frames of 1/60 s cover the whole 0.4 s effect, so the checks after the loop see its end
    // state.
    for (int frame = 1; frame <= 24; ++frame) {
        driver.step();
        // The strict comparison keeps the first frame that reaches the largest scale, which is the
        // one the timing check needs.
        if (button->getScaleX() > largest) {
            largest = button->getScaleX();
            peakFrame = frame;
        }
    }
    EXPECT_NEAR(largest, 1.1f * average, 0.01f * average);
    EXPECT_LT(peakFrame, 12) << "eased as a whole, the peak comes before 0.2 s";
    EXPECT_FLOAT_EQ(button->getScaleX(), average);
    EXPECT_FLOAT_EQ(button->getScaleY(), average);
    EXPECT_EQ(button->getNumberOfRunningActions(), 0u) << "0.4 s in all";
}

TEST_F(SceneHelpersTest, TwoScaleInOutPulsesRunAtOnceAndStoppingByTagEndsOne) {
    auto scene = eng::Scene::create();
    auto button = eng::Node::create();
    scene->addChild(button);
    driver.runScene(scene);
    driver.step();

    ScaleInOutEffect(button.get());
    ScaleInOutEffect(button.get());
    driver.advance(3.2);
    EXPECT_EQ(button->getNumberOfRunningActions(), 2u) << "a pulse never ends by itself";

    // Both pulses carry the same tag and one call stops one action, so ending both takes two
    // calls.
    button->stopActionByTag(kScaleInOutEffectTag);
    EXPECT_EQ(button->getNumberOfRunningActions(), 1u);
    ASSERT_NE(button->getActionByTag(kScaleInOutEffectTag), nullptr);
    float before = button->getScaleX();
    driver.advance(0.25);
    EXPECT_NE(button->getScaleX(), before) << "the other pulse goes on";

    button->stopActionByTag(kScaleInOutEffectTag);
    EXPECT_EQ(button->getNumberOfRunningActions(), 0u);
}

TEST_F(SceneHelpersTest, BounceButtonIgnoresABusyButtonAndActsAfterTheBounce) {
    auto scene = eng::Scene::create();
    auto button = eng::Node::create();
    button->setTag(1);
    scene->addChild(button);
    driver.runScene(scene);
    driver.step();

    std::vector<double> actedAt;
    // Setting the tag back is the duty of the reaction. Without it the button would stay busy and
    // the last BounceButton below would return false.
    auto act = [&] {
        actedAt.push_back(driver.time());
        button->setTag(1);
    };
    double tappedAt = driver.time();
    EXPECT_TRUE(BounceButton(button.get(), act));
    EXPECT_EQ(button->getTag(), kBusyTag);
    EXPECT_FALSE(BounceButton(button.get(), act)) << "busy until its reaction sets the tag back";
    driver.advance(0.3);

    // The refused second tap leaves no trace: one reaction and one sound, although the same
    // function was passed twice.
    ASSERT_EQ(actedAt.size(), 1u);
    EXPECT_NEAR(actedAt[0] - tappedAt, 0.2, 1.0 / 60);
    EXPECT_EQ(driver.sounds().timesPlayed("Other button.mp3"), 1);
    // The third argument replaces the default sound, and the sound comes with the call itself,
    // since no frame runs before the next check.
    EXPECT_TRUE(BounceButton(button.get(), act, TapSound));
    EXPECT_EQ(driver.sounds().timesPlayed("Tap Button.mp3"), 1);
}

} // namespace
} // namespace game
