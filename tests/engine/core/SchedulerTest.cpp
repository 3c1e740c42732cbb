// Scheduled callbacks: delays, intervals, counts, cancellation and the death of their node.
#include "engine/app/HeadlessDriver.h"

#include <gtest/gtest.h>

#include <vector>

using namespace eng;

namespace {
struct SchedulerTest : ::testing::Test {
    HeadlessDriver driver;
    Ptr<Scene> scene = Scene::create();
    Ptr<Node> node = Node::create();
    // Frame numbers are whole, so firings can be compared exactly where times would need a
    // tolerance.
    std::vector<uint64_t> fired; // frames on which the callback ran

    SchedulerTest() {
        scene->addChild(node);
        driver.runScene(scene);
    }
    Node::Callback record() {
        return [this](float) { fired.push_back(driver.director().getFrameCount()); };
    }
    uint64_t now() { return driver.director().getFrameCount(); }
};
} // namespace

TEST_F(SchedulerTest, OneShotFiresOnceAfterItsDelay) {
    struct Case {
        float delay;
        uint64_t frame;
    };
    // The engine runs 60 frames a second, so half a second is frame 30. A delay of 0 fires on the
    // next frame, not inside the call.
    for (Case c : {Case{0, 1}, Case{1.0f, 60}, Case{0.5f, 30}}) {
        fired.clear();
        // The frame count runs on from case to case, so each case measures from its own start.
        uint64_t start = now();
        node->scheduleOnce(record(), c.delay, "once");
        // Longer than the longest delay, so a second firing would show up.
        driver.advance(3);
        ASSERT_EQ(fired.size(), 1u) << c.delay;
        EXPECT_EQ(fired[0] - start, c.frame) << c.delay;
    }
}

TEST_F(SchedulerTest, RepeatingWithFirstDelayIntervalAndCount) {
    uint64_t start = now();
    // Interval 1 s, three runs in all, the first after 4 s: frames 240, 300 and 360. The count
    // includes the first run, and the first delay replaces the interval instead of adding to it.
    node->schedule(record(), "tick", 1.0f, 3, 4.0f);
    driver.advance(20);
    std::vector<uint64_t> expected{start + 240, start + 300, start + 360};
    EXPECT_EQ(fired, expected);
}

TEST_F(SchedulerTest, ForeverEverySecondFirstAfterOne) {
    node->schedule(record(), "idle", 1.0f, Node::kRepeatForever, 1.0f);
    // Runs at seconds 1 to 15, the last on the very last frame advanced.
    driver.advance(15);
    EXPECT_EQ(fired.size(), 15u);
}

TEST_F(SchedulerTest, CancelOneOrAllAndReschedulingReplaces) {
    node->schedule(record(), "a", 0.5f);
    node->schedule(record(), "a", 0.5f); // same key: still one callback
    node->schedule([](float) {}, "b", 0.1f);
    driver.advance(1);
    // Once each half second; two live callbacks would have given four.
    EXPECT_EQ(fired.size(), 2u);
    node->unschedule("a");
    EXPECT_FALSE(node->isScheduled("a"));
    EXPECT_TRUE(node->isScheduled("b"));
    driver.advance(1);
    EXPECT_EQ(fired.size(), 2u);
    node->unscheduleAllCallbacks();
    EXPECT_FALSE(node->isScheduled("b"));
}

TEST_F(SchedulerTest, CallbackMayUnscheduleItselfAndScheduleAnother) {
    int second = 0;
    node->schedule(
        [&](float) {
            // The callback removes its own entry while it is running and then still uses what it
            // captured, so the scheduler has to keep it alive until it returns.
            node->unschedule("first");
            node->scheduleOnce([&](float) { ++second; }, 0, "second");
        },
        "first", 0.1f);
    driver.advance(1);
    EXPECT_EQ(second, 1);
}

TEST_F(SchedulerTest, ACallbackNeverRunsAfterItsNodeDied) {
    auto child = Node::create();
    scene->addChild(child);
    int calls = 0;
    child->schedule([&](float) { ++calls; }, "t", 0.1f);
    driver.advance(0.5);
    int before = calls;
    child->removeFromParent();
    // The scene let go of the child on the line above, so this drops the last reference and the
    // node dies with its timer still scheduled.
    child.reset();
    driver.advance(1);
    EXPECT_EQ(calls, before);
}

TEST_F(SchedulerTest, PerFrameUpdateRunsEveryFrame) {
    struct Counter : Node {
        int frames = 0;
        void update(float) override { ++frames; }
    };
    auto counter = make<Counter>();
    scene->addChild(counter);
    counter->scheduleUpdate();
    driver.advance(1);
    EXPECT_EQ(counter->frames, 60);
}
