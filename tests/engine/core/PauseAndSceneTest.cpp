// Pausing a node, pausing the engine, and replacing scenes.
#include "engine/app/HeadlessDriver.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {
struct PauseTest : ::testing::Test {
    // Declared first, so the engine is up before the scene and node are created and outlives the
    // references to them.
    HeadlessDriver driver;
    Ptr<Scene> scene = Scene::create();
    Ptr<Node> node = Node::create();
    PauseTest() {
        scene->addChild(node);
        driver.runScene(scene);
    }
};
} // namespace

TEST_F(PauseTest, PauseStopsWhatTheNodeHasAndLetsNewWorkRun) {
    int oldTimer = 0, newTimer = 0;
    node->setPosition(0, 0);
    // 60 points in one second: the half second below leaves the move about halfway, with something
    // still to freeze and to finish.
    node->runAction(moveBy(1, {60, 0}));
    node->schedule([&](float) { ++oldTimer; }, "old", 0.1f);
    driver.advance(0.5);
    float x = node->getPositionX();
    int timerBefore = oldTimer;

    // Pausing freezes only the actions and timers the node has at this moment; those added after
    // it run although the node is still paused.
    node->pause();
    bool bounced = false;
    node->runAction(seq({delay(0.2), call([&] { bounced = true; })}));
    node->schedule([&](float) { ++newTimer; }, "new", 0.1f);
    driver.advance(1);
    // The old move and timer must stand still for the same second in which the new ones run.
    EXPECT_FLOAT_EQ(node->getPositionX(), x);
    EXPECT_EQ(oldTimer, timerBefore);
    EXPECT_TRUE(bounced);
    EXPECT_GT(newTimer, 0);

    node->resume();
    // About half a second of the move is left, so this second carries it to its end, and it stops
    // at 60 without overshooting.
    driver.advance(1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60);
    EXPECT_GT(oldTimer, timerBefore);
}

TEST_F(PauseTest, PausedEngineStopsTimeActionsAndCallbacks) {
    int calls = 0;
    node->schedule([&](float) { ++calls; }, "t", 0.1f);
    driver.director().pause();
    double t = driver.time();
    driver.advance(1);
    EXPECT_EQ(calls, 0);
    // Compared exactly: the driver goes on stepping, but engine time must not move at all.
    EXPECT_EQ(driver.time(), t);
    driver.director().resume();
    driver.advance(1);
    EXPECT_GT(calls, 0);
}

TEST(SceneTest, ReplacingKillsTheOldScenesTimersAndActions) {
    HeadlessDriver driver;
    auto first = Scene::create();
    auto child = Node::create();
    first->addChild(child);
    int timer = 0, action = 0;
    child->schedule([&](float) { ++timer; }, "t", 0.1f);
    child->runAction(seq({delay(0.5), call([&] { ++action; })}));
    driver.runScene(first);
    // One frame only, so neither the 0.1 s timer nor the 0.5 s action is due before the switch; a
    // count above zero later would mean the old scene went on running.
    driver.step();

    auto second = Scene::create();
    bool secondRan = false;
    second->scheduleOnce([&](float) { secondRan = true; }, 0.2f, "s");
    driver.director().replaceScene(second, TransitionKind::RoundFade, 1.0);
    // The switch asked for above takes place in this step. From here the incoming scene counts as
    // the running one, though the transition still has most of its second to go.
    driver.step();
    EXPECT_EQ(driver.runningScene(), second.get());
    EXPECT_TRUE(driver.director().isInTransition());
    // Well past the 1 s transition and past every delay set in either scene.
    driver.advance(2);
    EXPECT_FALSE(driver.director().isInTransition());
    EXPECT_EQ(timer, 0);
    EXPECT_EQ(action, 0);
    EXPECT_TRUE(secondRan); // the incoming scene runs from the start of the transition
    // The test still holds the child, so it can be asked: its actions are removed, not just held
    // back.
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
}

TEST(SceneTest, SwitchHookSeesEveryReplacePushAndPop) {
    HeadlessDriver driver;
    int calls = 0;
    driver.director().setSceneSwitchHook([&](Scene* out, Scene* in) {
        ++calls;
        EXPECT_NE(out, nullptr);
        EXPECT_NE(in, nullptr);
        // A mark left on the incoming scene, read back from b at the end to show that the hook may
        // change the scene it is given.
        in->setScaleY(0.9f);
    });
    auto a = Scene::create(), b = Scene::create(), c = Scene::create();
    // Starting the first scene does not count as a switch: there is no outgoing scene, and the
    // total below allows for three calls only.
    driver.runScene(a);
    driver.director().replaceScene(b);
    // Each request gets a step of its own, so it is carried out before the next one is made.
    driver.step();
    driver.director().pushScene(c);
    driver.step();
    // Popping c brings b back, so b is the incoming scene a second time.
    driver.director().popScene();
    driver.step();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(driver.runningScene(), b.get());
    EXPECT_FLOAT_EQ(b->getScaleY(), 0.9f);
}

// A scene asked for by its maker is made at the switch, not when asked for; a maker that makes none
// leaves the running scene running.
TEST(SceneTest, AMadeSceneIsMadeAtTheSwitchAndNoneMadeLeavesTheSceneAsItIs) {
    HeadlessDriver driver;
    auto first = Scene::create();
    driver.runScene(first);
    int made = 0;
    driver.director().replaceScene(
        [&] {
            ++made;
            return Scene::create();
        },
        TransitionKind::Fade, 0.5);
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(driver.director().isSceneSwitchPending());
    driver.step();
    EXPECT_EQ(made, 1);
    EXPECT_NE(driver.runningScene(), first.get());
    EXPECT_TRUE(driver.director().isInTransition());

    Scene* running = driver.runningScene();
    // Asked for while the fade from the first switch is still running; the second that follows
    // covers the rest of the fade and the empty switch.
    driver.director().replaceScene([] { return Ptr<Scene>(); }, TransitionKind::None, 0);
    driver.advance(1);
    EXPECT_EQ(driver.runningScene(), running);
    EXPECT_TRUE(running->isRunning());
    // A maker that returns nothing uses up its request, so it is not tried again on later frames.
    EXPECT_FALSE(driver.director().isSceneSwitchPending());
}

TEST(SceneTest, LayerScalesAroundItsCentreAndIgnoresItsAnchorForPlacement) {
    HeadlessDriver driver;
    auto layer = Layer::create();
    layer->setScaleY(0.8f);
    // The bottom edge moves up by a tenth of the height, the top edge down by as much.
    EXPECT_NEAR(layer->convertToWorldSpace({0, 0}).y, 102.4f, 0.01f);
    // Scaling is around y = 512, half the design height: 512 + 512 * 0.8 = 921.6.
    EXPECT_NEAR(layer->convertToWorldSpace({0, 1024}).y, 921.6f, 0.01f);
    EXPECT_NEAR(layer->convertToWorldSpace({0, 512}).y, 512, 0.01f);
}
