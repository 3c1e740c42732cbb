// Touch and key delivery: order, claims, swallowing, switches and paused nodes.
#include "engine/app/HeadlessDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace eng;

namespace {
// Drives a scene through the headless driver and records each callback as a line in a shared log,
// so one comparison checks who heard a touch, in what order, and who did not. The answer a
// listener gives when a touch begins decides whether it hears the rest. Tests that press more than
// once clear the log where earlier lines would confuse the comparison.
struct TouchTest : ::testing::Test {
    HeadlessDriver driver;
    Ptr<Scene> scene = Scene::create();
    std::vector<std::string> log;

    TouchTest() { driver.runScene(scene); }

    // Claiming is fixed per listener by what its began callback returns, while swallowing is a
    // property set on it. The listener is handed back so that a test can switch it off or add a
    // cancel callback.
    Ptr<TouchListener> listen(const Ptr<Node>& node, const std::string& name, bool claim, bool swallow) {
        auto l = make<TouchListener>();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, name, claim](const Touch&) {
            log.push_back(name + " began");
            return claim;
        };
        l->onTouchMoved = [this, name](const Touch&) { log.push_back(name + " moved"); };
        l->onTouchEnded = [this, name](const Touch&) { log.push_back(name + " ended"); };
        node->addListener(l);
        return l;
    }
    Ptr<Node> child(int z) {
        auto n = Node::create();
        scene->addChild(n, z);
        return n;
    }
    // One whole touch: a claiming listener logs three lines for it, one that declines logs only
    // the first.
    void press() {
        driver.touchDown({100, 100});
        driver.touchMove({110, 100});
        driver.touchUp({110, 100});
    }
};
} // namespace

TEST_F(TouchTest, TopMostFirstClaimsGetTheRestAndSwallowingStops) {
    auto low = child(0), high = child(5), middle = child(2);
    listen(low, "low", true, false);
    listen(high, "high", false, false);
    listen(middle, "middle", true, true);
    press();
    // The z order 5, 2, 0 sets the sequence. The first listener declines and hears no more, the
    // second claims and swallows, so the lowest does not even hear the touch begin.
    EXPECT_EQ(log, (std::vector<std::string>{"high began", "middle began", "middle moved", "middle ended"}));
}

TEST_F(TouchTest, AmongEqualZTheLaterArrivalIsOnTop) {
    auto a = child(1), b = child(1);
    listen(a, "a", true, false);
    listen(b, "b", true, false);
    driver.touchDown({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"b began", "a began"}));
    driver.touchUp({1, 1});
    // The value is the one it already has, yet setting it counts as a new arrival and moves the
    // node behind its equal in the order, which puts it on top.
    a->setLocalZOrder(1); // reordered last: now on top
    log.clear();
    driver.touchDown({1, 1});
    EXPECT_EQ(log.front(), "a began");
}

TEST_F(TouchTest, GlobalSwitchSilencesEverything) {
    auto n = child(0);
    auto keys = make<KeyListener>();
    keys->onKeyReleased = [&](KeyCode k) { log.push_back(k == KeyCode::Back ? "back" : "key"); };
    n->addListener(keys);
    listen(n, "n", true, false);
    driver.director().setEventDeliveryEnabled(false);
    press();
    driver.pressBack();
    EXPECT_TRUE(log.empty());
    driver.director().setEventDeliveryEnabled(true);
    // Exactly one line is expected, so the touch and the key sent while delivery was off must not
    // turn up late.
    driver.pressBack();
    EXPECT_EQ(log, (std::vector<std::string>{"back"}));
}

TEST_F(TouchTest, SwitchedOffListenerAndPausedNodeReceiveNothing) {
    auto off = child(0), paused = child(1), on = child(2);
    listen(off, "off", true, false)->setEnabled(false);
    listen(paused, "paused", true, false);
    // The top listener neither claims nor swallows, so the touch travels on to the nodes below and
    // their silence comes from being switched off or paused.
    listen(on, "on", false, false);
    paused->pause();
    press();
    EXPECT_EQ(log, (std::vector<std::string>{"on began"}));
    paused->resume();
    log.clear();
    press();
    EXPECT_EQ(log, (std::vector<std::string>{"on began", "paused began", "paused moved", "paused ended"}));
}

// A popup pauses the scene while a finger holds one of its pieces, and the finger lifts before the
// popup goes: the scene hears of that touch as a cancel once it runs again, before any new touch (the
// next one may already be another finger), and never hears of it when it left the stage paused.
TEST_F(TouchTest, ATouchThatEndsWhileItsClaimerIsPausedArrivesAsACancelWhenItRunsAgain) {
    struct Case {
        const char* what;
        bool removedWhilePaused;
        std::vector<std::string> heard;
    };
    // Both cases claim with finger 2, pause, lift, and then press with finger 3. Resumed, the
    // piece logs began, cancelled, began; removed while paused, it logs only the first began.
    const Case cases[] = {
        {"resumed", false, {"piece began", "piece cancelled", "piece began"}},
        {"gone while paused", true, {"piece began"}},
    };
    for (const Case& c : cases) {
        log.clear();
        auto piece = child(0);
        Ptr<TouchListener> l = listen(piece, "piece", true, true);
        l->onTouchCancelled = [this](const Touch& t) {
            log.push_back("piece cancelled");
            EXPECT_EQ(t.id, 2);
        };
        driver.touchDown({100, 100}, 2);
        piece->pause();
        driver.touchMove({140, 100}, 2);
        driver.touchUp({140, 100}, 2);
        // A frame passes while the piece is still paused; a cancel sent now would reach the log in
        // the second case, where none is expected.
        driver.step();
        if (c.removedWhilePaused)
            piece->removeFromParent();
        else
            piece->resume();
        // No frame runs between resuming and this press, so the cancel for finger 2 has to come
        // before the new touch even without a step.
        driver.touchDown({100, 100}, 3);
        driver.step();
        EXPECT_EQ(log, c.heard) << c.what;
        driver.touchUp({100, 100}, 3);
        // Takes the piece off the stage so that the next case hears only its own listener. In the
        // second case it has already been removed, and this call finds it without a parent.
        piece->removeFromParent();
    }
}

TEST_F(TouchTest, TouchLocationIsInDesignPointsYUp) {
    auto n = child(0);
    Vec2 seen;
    auto l = make<TouchListener>();
    l->onTouchBegan = [&](const Touch& t) {
        seen = t.getLocation();
        return true;
    };
    n->addListener(l);
    // The listener must get back the numbers given here, with y not turned over; the tolerance
    // only leaves room for rounding.
    driver.touchDown({200, 900});
    EXPECT_NEAR(seen.x, 200, 0.01);
    EXPECT_NEAR(seen.y, 900, 0.01);
}

TEST_F(TouchTest, NoDeliveryDuringATransition) {
    auto next = Scene::create();
    auto n = Node::create();
    next->addChild(n);
    listen(n, "n", true, false);
    driver.director().replaceScene(next, TransitionKind::Fade, 0.5);
    // One step puts the fade under way before the press. The later advance covers the full 0.5
    // seconds on top of that step, so the second press falls after the end.
    driver.step();
    press();
    EXPECT_TRUE(log.empty());
    driver.advance(0.5);
    press();
    EXPECT_FALSE(log.empty());
}

TEST_F(TouchTest, ListenerRemovingItsNodeDuringBeganIsSafe) {
    auto n = child(0);
    Node* raw = n.get();
    auto l = make<TouchListener>();
    // Captures a plain pointer, since an owning one inside a listener that the node holds would
    // keep the node alive.
    l->onTouchBegan = [raw](const Touch&) {
        raw->removeFromParent();
        return true;
    };
    l->onTouchEnded = [&](const Touch&) { log.push_back("ended"); };
    n->addListener(l);
    // Gives up the test's own hold, so removing the node inside the callback can drop its last
    // owner while its listener is still being called.
    n.reset();
    press();
    // The callback claimed the touch, but the claim ends with the node's removal, so the lift is
    // not heard.
    EXPECT_TRUE(log.empty());
}
