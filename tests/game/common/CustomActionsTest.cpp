/*
 * Runs the custom actions on nodes of a live scene and checks what they leave behind. The fixture
 * starts an empty scene on a headless driver; a test then adds a node, gives it an action or a
 * sequence, and moves virtual time on by steps. Results are read from the node, the skeleton or
 * the driver's sound record. Callbacks placed in a sequence capture locals by reference and show
 * when the sequence got that far. The copy test needs no running scene and only compares stored
 * values.
 */
#include "game/common/CustomActions.h"

#include "game/common/TestSkeletonFiles.h"

#include "engine/app/HeadlessDriver.h"
#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60;

class CustomActionsTest : public ::testing::Test {
  protected:
    // One frame passes with the empty scene before a test adds nodes, so a test that measures time
    // must start from driver.time(), not from zero.
    void SetUp() override {
        scene = eng::Scene::create();
        driver.runScene(scene);
        driver.step();
    }
    // Hands back the pointer with its own type, so a node can be created, added and kept in one
    // expression.
    template <typename T> eng::Ptr<T> addToScene(eng::Ptr<T> node) {
        scene->addChild(node);
        return node;
    }
    eng::Ptr<eng::SkeletonNode> makeSkeleton() {
        auto files = testing::writeTestSkeleton(driver.dataDir());
        return addToScene(eng::SkeletonNode::create(files.skeleton, files.atlas));
    }

    eng::HeadlessDriver driver;
    eng::Ptr<eng::Scene> scene;
};

TEST_F(CustomActionsTest, ASoundActionKeepsItsSoundForItsLengthAndSilencesItWhenStoppedEarly) {
    auto voice = addToScene(eng::Node::create());
    // Both halves of the test share this flag: it must still be false after the stopped sequence,
    // or the looped half would prove nothing.
    bool after = false;
    auto sound = CCSoundAction::create("thats the letter A.mp3", 2.0f, 0);
    voice->runAction(eng::seq({sound, eng::call([&] { after = true; })}));
    driver.step(); // the sequence reaches its first step
    int id = sound->getID();
    EXPECT_TRUE(driver.sounds().isEffectActive(id)) << "played when the action starts";

    driver.advance(0.5);
    EXPECT_EQ(voice->getNumberOfRunningActions(), 1u) << "the voice keeps its node busy";
    voice->stopAllActions();
    EXPECT_FALSE(driver.sounds().isEffectActive(id)) << "silenced at once";
    // Only 0.5 of the 2 seconds had run, so 1.5 were left; waiting 2.0 shows that the callback is
    // gone, not merely late.
    driver.advance(2.0);
    EXPECT_FALSE(after);

    auto looped = CCSoundAction::create("Boiling.mp3", 1.0f, 1);
    voice->runAction(eng::seq({looped, eng::call([&] { after = true; })}));
    driver.step();
    EXPECT_TRUE(driver.sounds().events().back().loop);
    driver.advance(1.0);
    EXPECT_TRUE(after);
    // A looping sound has no end of its own, so silence here means that the action stopped it.
    EXPECT_FALSE(driver.sounds().isEffectActive(looped->getID())) << "a loop ends with its action";
}

TEST_F(CustomActionsTest, CloneAndReverseCopyTheStoredValues) {
    auto sound = CCSoundAction::create("Yes.mp3", 1.5f, 1);
    // reverse() is held to the same checks as cloneFinite(): it gives a copy with equal values,
    // not an opposite action.
    for (const auto& copy : {sound->cloneFinite(), sound->reverse()}) {
        auto* same = dynamic_cast<CCSoundAction*>(copy.get());
        ASSERT_NE(same, nullptr);
        EXPECT_NE(same, sound.get());
        EXPECT_EQ(same->getFileName(), "Yes.mp3");
        EXPECT_DOUBLE_EQ(same->getDuration(), 1.5);
        EXPECT_EQ(same->getIDD(), 1);
    }
    auto imageCopy =
        eng::dynamicPtrCast<CCImageChange>(CCImageChange::create("White.png", 0.3f)->cloneFinite());
    ASSERT_NE(imageCopy, nullptr);
    EXPECT_EQ(imageCopy->getFileName(), "White.png");
    // 0.3f widened to double is not 0.3, so the comparison is made in float; 1.5 above is exact in
    // both types.
    EXPECT_FLOAT_EQ(static_cast<float>(imageCopy->getDuration()), 0.3f);
    EXPECT_DOUBLE_EQ(CCImageChange::create("White.png")->getDuration(), 0);
    auto tagCopy = eng::dynamicPtrCast<CCTagChange>(CCTagChange::create(7)->reverse());
    ASSERT_NE(tagCopy, nullptr);
    // For a tag change getFileName() returns the tag number given to create(), and for a z-order
    // change the order.
    EXPECT_EQ(tagCopy->getFileName(), 7u);
    auto zCopy = eng::dynamicPtrCast<CCZorderLocal>(CCZorderLocal::create(3)->cloneFinite());
    ASSERT_NE(zCopy, nullptr);
    EXPECT_EQ(zCopy->getFileName(), 3u);
}

TEST_F(CustomActionsTest, AnImageChangeOfZeroSecondsShowsThePictureOnTheFrameItStarts) {
    auto sprite = addToScene(eng::Sprite::create("Bush.png"));
    std::string shownByNextStep;
    sprite->runAction(eng::seq({eng::delay(0.1), CCImageChange::create("Bush_White.png"),
                                eng::call([&] { shownByNextStep = sprite->getFileName(); })}));
    // The delay ends on this last frame, and the picture change and the callback must both run
    // within it.
    driver.advance(0.1);
    EXPECT_EQ(shownByNextStep, "Bush_White.png");
    driver.advance(0.2);
    EXPECT_EQ(sprite->getFileName(), "Bush_White.png") << "and keeps it";
}

TEST_F(CustomActionsTest, AnImageChangeOfDSecondsHoldsTheSequenceAndChangesThePictureAtTheEndOfTheWait) {
    auto sprite = addToScene(eng::Sprite::create("Bush.png"));
    // Negative means "not reached yet", since the driver's clock does not go below zero.
    double nextStepAt = -1;
    double startedAt = driver.time();
    sprite->runAction(eng::seq(
        {CCImageChange::create("Bush_White.png", 0.5f), eng::call([&] { nextStepAt = driver.time(); })}));

    // 0.5 s is 30 frames; this runs 29 of them, so the old picture must still show and the next
    // step of the sequence must not have run.
    driver.advance(0.5 - kFrame);
    EXPECT_EQ(sprite->getFileName(), "Bush.png");
    EXPECT_LT(nextStepAt, 0);
    driver.step();
    EXPECT_EQ(sprite->getFileName(), "Bush_White.png");
    // Thirty additions of 1/60 leave a rounding error, hence the small tolerance.
    EXPECT_NEAR(nextStepAt - startedAt, 0.5, 1e-9);
    driver.advance(0.3);
    EXPECT_EQ(sprite->getFileName(), "Bush_White.png");
}

TEST_F(CustomActionsTest, SetAnimationBeforeAMoveStartsTheRunBeforeTheMoveBegins) {
    auto tractor = makeSkeleton();
    tractor->setPosition(100, 100);
    std::string animationWhenMoveBegan;
    // The name is a temporary: the action must keep its own copy.
    tractor->runAction(
        eng::seq({CCSetAnimation::create(tractor.get(), std::string("Walk"), true),
                  eng::call([&] { animationWhenMoveBegan = tractor->getCurrentAnimationName(0); }),
                  eng::moveTo(1.0, {400, 100})}));
    // runAction alone changes nothing; the first step of the sequence waits for the next frame.
    EXPECT_EQ(tractor->getCurrentAnimationName(0), "");
    driver.step();
    EXPECT_EQ(animationWhenMoveBegan, "Walk");
    driver.advance(1.0);
    EXPECT_EQ(tractor->getPosition(), eng::Vec2(400, 100));
    EXPECT_EQ(tractor->getCurrentAnimationName(0), "Walk") << "looping";
}

TEST_F(CustomActionsTest, SkeletalActionsChangeTheSkeletonGivenAtCreationWhoeverRunsThem) {
    auto girl = makeSkeleton();
    auto runner = addToScene(eng::Node::create());
    girl->setAnimation(0, "Idle", false);
    // The runner is a plain node without a skeleton, so the change can only reach the girl through
    // the pointer given to create().
    runner->runAction(eng::seq({eng::delay(0.1), CCAddAnimation::create(girl.get(), "Walk", false)}));
    driver.advance(0.2);
    EXPECT_EQ(girl->getCurrentAnimationName(0), "Idle") << "queued after what track 0 plays";
    // 0.6 s after Idle began it has played out, and the queued Walk has taken its place.
    driver.advance(0.4);
    EXPECT_EQ(girl->getCurrentAnimationName(0), "Walk");

    runner->runAction(CCSetAnimation::create(girl.get(), "Idle", true));
    driver.step();
    EXPECT_EQ(girl->getCurrentAnimationName(0), "Idle") << "replaces what track 0 plays";
}

TEST_F(CustomActionsTest, TagAndZOrderChangeWhenTheSequenceReachesThem) {
    auto candy = addToScene(eng::Sprite::create("Candy.png"));
    candy->setTag(10);
    // The changes fall due at 0.3 s; the checks sit on either side, at 0.25 and 0.35 s.
    candy->runAction(eng::seq({eng::delay(0.3), CCTagChange::create(1), CCZorderLocal::create(2)}));
    driver.advance(0.25);
    EXPECT_EQ(candy->getTag(), 10);
    EXPECT_EQ(candy->getLocalZOrder(), 0);
    driver.advance(0.1);
    EXPECT_EQ(candy->getTag(), 1);
    EXPECT_EQ(candy->getLocalZOrder(), 2);
    EXPECT_EQ(candy->getNumberOfRunningActions(), 0u);
}

} // namespace
} // namespace game
