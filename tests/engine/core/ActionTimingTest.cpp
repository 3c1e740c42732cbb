// Timing of actions at 60 frames a second: exact ends, order of steps, repeats and eases.
#include "engine/app/HeadlessDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace eng;

namespace {

// Each test gets its own driver and a running scene with one node in it. Time passes only when the
// test calls step or advance, so results in frames are exact and do not depend on the speed of the
// machine.
struct Fixture : ::testing::Test {
    HeadlessDriver driver;
    Ptr<Scene> scene = Scene::create();
    Ptr<Node> node = Node::create();

    Fixture() {
        scene->addChild(node);
        driver.runScene(scene);
    }
    // The frame (counted from now) on which fn first becomes true; -1 if never within `limit`.
    template <typename Fn> int frameWhen(Fn fn, int limit = 600) {
        // The condition is checked after each step, so something that happens in the very first
        // step gives 1, not 0.
        for (int f = 1; f <= limit; ++f) {
            driver.step();
            if (fn())
                return f;
        }
        return -1;
    }
};

// A derived action that writes down what the engine asks of it.
class Probe final : public ActionInterval {
  public:
    // The log is only pointed to, so it must outlive the probe and any copies made from it, which
    // write to the same log.
    Probe(double d, std::vector<std::string>* log) : ActionInterval(d), log_(log) {}
    // start and stop also pass the call on to ActionInterval, so the probe listens without
    // replacing the base class's own work.
    void startWithTarget(Node* t) override {
        ActionInterval::startWithTarget(t);
        log_->push_back("start");
    }
    void update(double f) override { log_->push_back("step " + std::to_string(f)); }
    void stop() override {
        log_->push_back("stop");
        ActionInterval::stop();
    }
    Ptr<FiniteTimeAction> reverse() const override { return make<Probe>(getDuration(), log_); }
    Ptr<FiniteTimeAction> cloneFinite() const override { return make<Probe>(getDuration(), log_); }

  private:
    std::vector<std::string>* log_;
};

} // namespace

TEST_F(Fixture, SequenceEndsExactlyWhenItsStepsAddUp) {
    struct Case {
        std::vector<double> steps;
        int frames;
    };
    // The frames are the sum of the steps times 60: three times 0.4 s is 1.2 s, or 72. In doubles
    // that sum comes out slightly above 1.2, and the rounding must not cost a frame.
    for (const Case& c :
         std::vector<Case>{{{0.1, 0.1}, 12}, {{0.5}, 30}, {{0.25, 0.25, 0.5}, 60}, {{0.4, 0.4, 0.4}, 72}}) {
        bool done = false;
        ActionList steps;
        for (double d : c.steps)
            steps.push_back(delay(d));
        // The call takes no time, so it runs in the same frame in which the last delay ends.
        steps.push_back(call([&] { done = true; }));
        node->runAction(seq(steps));
        EXPECT_EQ(frameWhen([&] { return done; }), c.frames) << c.steps.size() << " steps";
    }
}

TEST_F(Fixture, CallbackRunsOnceAfterTheStepsBeforeIt) {
    std::vector<std::string> order;
    node->runAction(seq({call([&] { order.push_back("a"); }), delay(0.1), call([&] { order.push_back("b"); }),
                         call([&] { order.push_back("c"); })}));
    // A call at the head of a sequence runs in the first frame; the delay after it holds back the
    // rest.
    driver.step();
    EXPECT_EQ(order, (std::vector<std::string>{"a"}));
    driver.advance(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(Fixture, RepeatOfASequenceLosesNoTimePerCycle) {
    int ticks = 0;
    node->runAction(repeat(seq({delay(0.1), call([&] { ++ticks; })}), 5));
    // Five cycles of 6 frames are 30. If each callback took a frame of its own, it would be 35.
    EXPECT_EQ(frameWhen([&] { return ticks == 5; }), 30);
    driver.advance(1);
    EXPECT_EQ(ticks, 5);

    int forever = 0;
    node->runAction(repeatForever(seq({delay(0.25), call([&] { ++forever; })})));
    driver.advance(10);
    // 0.25 s is 15 frames, and 10 s is 600 frames, so 40 cycles fit with no drift.
    EXPECT_EQ(forever, 40);
}

TEST_F(Fixture, RepeatCountIsUnsignedSoMinusOneLastsUntilStopped) {
    int ticks = 0;
    // -1 becomes the largest unsigned value, 4294967295 with 32 bits, so the count is not used up
    // here: 100 s at 0.5 s a cycle gives 200 ticks.
    Action* a = node->runAction(repeat(seq({delay(0.5), call([&] { ++ticks; })}), static_cast<unsigned>(-1)));
    a->setTag(7);
    driver.advance(100);
    EXPECT_EQ(ticks, 200);
    node->stopActionByTag(7);
    driver.advance(1);
    EXPECT_EQ(ticks, 200);
}

TEST_F(Fixture, MoveScaleRotateFadeTintReachTheirEnds) {
    node->setPosition(10, 20);
    node->runAction(spawn({moveTo(0.5, {110, 220}), scaleTo(0.5, 2, 3), rotateTo(0.5, 90), fadeTo(0.5, 100),
                           make<TintTo>(0.5, Color3B{10, 20, 30})}));
    driver.advance(0.25);
    // Halfway: x goes from 10 to 110 and stands at 60, the vertical scale goes from 1 to 3 and
    // stands at 2.
    EXPECT_NEAR(node->getPositionX(), 60, 0.01);
    EXPECT_NEAR(node->getScaleY(), 2, 0.01);
    driver.advance(0.25);
    // Ends are compared without the tolerance used halfway: the last step has to land on the
    // target itself.
    EXPECT_EQ(node->getPosition(), Vec2(110, 220));
    EXPECT_FLOAT_EQ(node->getScaleX(), 2);
    EXPECT_FLOAT_EQ(node->getScaleY(), 3);
    EXPECT_FLOAT_EQ(node->getRotation(), 90);
    EXPECT_EQ(node->getOpacity(), 100);
    EXPECT_EQ(node->getColor(), (Color3B{10, 20, 30}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(Fixture, RotateToTakesTheShorterWayRound) {
    node->setRotation(350);
    node->runAction(rotateTo(1, 10));
    driver.advance(0.5);
    // From 350 to 10 the short way is +20, so halfway is 360. The long way, -340, would show 180
    // here.
    EXPECT_NEAR(node->getRotation(), 360, 0.01);
}

TEST_F(Fixture, JumpRisesToItsHeightAndLandsOnTheOffset) {
    node->setPosition(0, 0);
    // Two jumps share one second, so each takes 0.5 s and peaks in its middle, while x moves
    // evenly: 25 at the first peak.
    node->runAction(make<JumpBy>(1.0, Vec2{100, 0}, 50, 2));
    driver.advance(0.25); // top of the first jump
    EXPECT_NEAR(node->getPositionY(), 50, 0.01);
    EXPECT_NEAR(node->getPositionX(), 25, 0.01);
    driver.advance(0.25); // between the jumps: on the ground
    EXPECT_NEAR(node->getPositionY(), 0, 0.01);
    driver.advance(0.5);
    EXPECT_EQ(node->getPosition(), Vec2(100, 0));
}

TEST_F(Fixture, EaseBackOutOvershootsThenSettles) {
    EXPECT_NEAR(EaseBackOut::shape(0), 0, 1e-12);
    EXPECT_DOUBLE_EQ(EaseBackOut::shape(1), 1);
    EXPECT_GT(EaseBackOut::shape(0.7), 1.05);
    node->runAction(easeBackOut(scaleTo(1.0, 2)));
    float highest = 0;
    for (int f = 0; f < 60; ++f) {
        driver.step();
        highest = std::max(highest, node->getScale());
    }
    // The scale goes from 1 to 2, so 2.09 means going more than 9 percent of the way beyond the
    // target before settling.
    EXPECT_GT(highest, 2.09f);
    EXPECT_FLOAT_EQ(node->getScale(), 2);
}

TEST_F(Fixture, ShowHidePlaceAndRemoveSelf) {
    auto child = Node::create();
    node->addChild(child);
    // Hiding happens in the first frame and the delay takes six. The three actions after it take
    // no time, so they all finish in the frame where the delay ends. The local pointer keeps the
    // child alive after RemoveSelf.
    child->runAction(
        seq({make<Hide>(), delay(0.1), make<Place>(Vec2{5, 6}), make<Show>(), make<RemoveSelf>()}));
    driver.step();
    EXPECT_FALSE(child->isVisible());
    driver.advance(0.1);
    EXPECT_TRUE(child->isVisible());
    EXPECT_EQ(child->getPosition(), Vec2(5, 6));
    EXPECT_EQ(child->getParent(), nullptr);
}

TEST_F(Fixture, DerivedActionGetsStartStepsAndOneStop) {
    std::vector<std::string> log;
    node->runAction(make<Probe>(0.05, &log)); // three frames
    driver.advance(1);
    // Three frames make one start, three steps and one stop. log[3] is the last step, which must
    // be given exactly 1.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log.front(), "start");
    EXPECT_EQ(log[3], "step 1.000000");
    EXPECT_EQ(log.back(), "stop");

    log.clear();
    // An action of no length still gets one step with 1, so its end state is applied, and all of
    // it happens in one frame.
    node->runAction(make<Probe>(0, &log));
    driver.step();
    EXPECT_EQ(log, (std::vector<std::string>{"start", "step 1.000000", "stop"}));

    log.clear();
    node->runAction(make<Probe>(10, &log));
    driver.step();
    // An action cut short is told to stop as well, so cleaning up in stop() works for both ways of
    // ending.
    node->stopAllActions();
    EXPECT_EQ(log.back(), "stop");
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(Fixture, StoppingCancelsWhatIsPending) {
    int calls = 0;
    Action* tagged = node->runAction(seq({delay(0.5), call([&] { ++calls; })}));
    tagged->setTag(3);
    // Adding 10 instead of 1 tells the two sequences apart: a total of 10 means the tagged one was
    // cancelled and this one ran once.
    node->runAction(seq({delay(0.5), call([&] { calls += 10; })}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    node->stopActionByTag(3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    driver.advance(1);
    EXPECT_EQ(calls, 10);

    node->runAction(seq({delay(0.5), call([&] { ++calls; })}));
    node->stopAllActions();
    driver.advance(1);
    EXPECT_EQ(calls, 10);
}

TEST_F(Fixture, ACallbackMayStopItsOwnNodeOrRemoveIt) {
    int after = 0;
    // Once the first call has stopped the node's actions, the rest of the same sequence must not
    // run, even though it was due in that frame.
    node->runAction(seq({call([&] { node->stopAllActions(); }), call([&] { ++after; })}));
    driver.step();
    EXPECT_EQ(after, 0);

    auto child = Node::create();
    node->addChild(child);
    // After the reset the parent holds the child, so removing it may free the node while its own
    // action is running. The lambda captures the plain pointer, because an owning one would keep
    // the child alive and defeat the test.
    Node* raw = child.get();
    child.reset();
    raw->runAction(seq({call([raw] { raw->removeFromParent(); }), moveTo(1, {1, 1})}));
    driver.advance(1); // no use after free under the sanitizers
    EXPECT_EQ(node->getChildrenCount(), 0u);
}

TEST_F(Fixture, ActionStartedInACallbackWaitsForTheNextFrame) {
    auto other = Node::create();
    scene->addChild(other);
    other->setPosition(0, 0);
    // The move lasts two frames and covers 2, so it makes 1 a frame. It is not stepped in the
    // frame that started it, hence 0 and then 1.
    node->runAction(call([&] { other->runAction(moveBy(1.0 / 60.0 * 2, {2, 0})); }));
    driver.step();
    EXPECT_FLOAT_EQ(other->getPositionX(), 0);
    driver.step();
    EXPECT_FLOAT_EQ(other->getPositionX(), 1);
}

TEST_F(Fixture, CloneAndReverseOfBuiltIns) {
    node->setPosition(0, 0);
    Ptr<FiniteTimeAction> there = moveBy(0.5, {100, 0});
    // The original is never run itself; its copy moves by +100 and its reverse by -100, so the
    // node ends where it began.
    node->runAction(seq({there->cloneFinite(), there->reverse()}));
    driver.advance(0.5);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    driver.advance(0.5);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
}
