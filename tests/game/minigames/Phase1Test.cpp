/*
 * Checks the short scene in which the heroine and the cat run in, ask a question and run off to
 * the board, and the two ways out of it to the title. Each test shows the scene through showRun,
 * which notes the clock in `shown`, and measures from there: the run sound at 0.5 s, the voice at
 * 4.5 s, the run-off at 8.5 s and the board 2 s after that.
 */
#include "game/minigames/Phase1.h"

#include "game/common/SceneHelpers.h"
#include "game/screens/MainScreen.h"
#include "game/screens/SceneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace game {
namespace {

constexpr const char* kQuestion = "Are you ready for the fun.mp3";
constexpr const char* kRunSound = "character run.mp3";
constexpr double kLipSync = 4.5; // "Left_To_Right_Lipsing" in the test pack
// Tolerances are given as two of these, about 0.033 s, as a timer can only fire on a frame.
constexpr double kFrame = 1.0 / 60;

class Phase1Test : public ::testing::Test, public testing::SceneTest {
  protected:
    // Notes the time before the scene is handed over, and steps once so that the new layer is
    // running when it is looked up.
    Phase1* showRun() {
        shown = driver.time();
        driver.runScene(Phase1::createScene());
        driver.step();
        return runningLayer<Phase1>();
    }

    bool contains(const std::vector<std::string>& files, const std::string& file) {
        return std::find(files.begin(), files.end(), file) != files.end();
    }

    double shown = 0;
};

TEST_F(Phase1Test, TheyRunInAskTheQuestionAndRunOffIntoTheBoard) {
    Phase1* run = showRun();
    EXPECT_EQ(host.methods(), std::vector<std::string>{"sendScreen"});
    EXPECT_EQ(host.calls().front().args, std::vector<std::string>{"Lollyvale : Phase1"});
    EXPECT_EQ(logLinesStartingWith("scene "), std::vector<std::string>{"scene Phase1"});

    advanceTo(shown + 2.6);
    EXPECT_FLOAT_EQ(run->heroine()->getPositionX(), 325);
    EXPECT_FLOAT_EQ(run->cat()->getPositionX(), 375);
    EXPECT_EQ(run->heroine()->getCurrentAnimationName(1), "Idle2_To_Left") << "idling once she has arrived";

    advanceTo(shown + 4.6);
    std::vector<double> question = driver.sounds().startTimes(kQuestion);
    ASSERT_EQ(question.size(), 1u);
    EXPECT_NEAR(question[0], shown + 4.5, 2 * kFrame);
    EXPECT_EQ(run->heroine()->getCurrentAnimationName(1), "Left_To_Right_Lipsing");

    // The run-off is counted from 4.0 s, not from the start of the voice at 4.5 s: 4.0 + 4.5 = 8.5
    // s after the scene was shown.
    double runOff = shown + 4.0 + kLipSync;
    advanceTo(runOff - 0.45);
    EXPECT_EQ(run->door()->getFileName(), "Phs1_Door_Anim5.png")
        << "the door opens a second before the run-off";
    advanceTo(runOff + 0.05);
    std::vector<double> runs = driver.sounds().startTimes(kRunSound);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_NEAR(runs[0], shown + 0.5, 2 * kFrame);
    EXPECT_NEAR(runs[1], runOff, 2 * kFrame);
    EXPECT_EQ(run->heroine()->getCurrentAnimationName(1), "Side_Run_Happy");
    EXPECT_EQ(run->cat()->getCurrentAnimationName(1), "Run_EB");

    advanceTo(runOff + 2.0 - 0.05);
    EXPECT_NE(runningLayer<Phase1>(), nullptr);
    // Steps frame by frame up to the switch so that the transition is read right as the board
    // arrives; the time limit ends the loop if it never does.
    while (runningLayer<Phase1>() && driver.time() < runOff + 2.1)
        driver.step();
    EXPECT_EQ(runningLayer<Phase1>(), nullptr) << "the board follows the run-off";
    EXPECT_EQ(runningLayer<MainScreen>(), nullptr);
    EXPECT_EQ(driver.director().getTransition().kind, eng::TransitionKind::Fade);
    EXPECT_DOUBLE_EQ(driver.director().getTransition().duration, 0.1);
    EXPECT_TRUE(deliveryEnabled()) << "the run-off switches delivery off; the board must switch it on again";
}

TEST_F(Phase1Test, TheCatPicksItsIdleAnimationByTheLowestBitOfADraw) {
    struct Case {
        uint32_t draw;
        const char* animation;
    };
    // 3 and 2 differ in the lowest bit alone: the odd draw picks the first animation, the even one
    // the second.
    for (const Case& c : {Case{3, "Idle_Happy_EB"}, Case{2, "Happy"}}) {
        SCOPED_TRACE(c.animation);
        Phase1* run = showRun();
        advanceTo(shown + 1.0);
        // Scripted only at 1.0 s, so that no draw made while the scene opens can use it up; the
        // check for zero left proves that it was taken.
        driver.random().script({c.draw}); // the cat's first idle, once its run-in ends at 2.58 s
        advanceTo(shown + 2.7);
        EXPECT_EQ(run->cat()->getCurrentAnimationName(1), c.animation);
        EXPECT_EQ(driver.random().scriptedLeft(), 0u);
    }
}

TEST_F(Phase1Test, TheBackKeyCountsOnlyAfterTwoSecondsAndThenReturnsToTheTitle) {
    showRun();
    advanceTo(shown + 1.9);
    driver.pressBack();
    driver.step();
    EXPECT_NE(runningLayer<Phase1>(), nullptr);
    EXPECT_FALSE(host.wasAsked("hideMore"));
    EXPECT_TRUE(deliveryEnabled());

    advanceTo(shown + 2.1);
    driver.pressBack();
    EXPECT_TRUE(host.wasAsked("hideMore"));
    driver.step();
    EXPECT_NE(runningLayer<MainScreen>(), nullptr);
    EXPECT_EQ(driver.director().getTransition().kind, eng::TransitionKind::RoundFade);
    EXPECT_DOUBLE_EQ(driver.director().getTransition().duration, 1.0);
    EXPECT_TRUE(deliveryEnabled()) << "the title must take taps again after the back key switched them off";
}

TEST_F(Phase1Test, LeavingEarlyLeavesNoVoiceBehind) {
    struct Case {
        const char* name;
        double at;
        bool byBackKey;
        bool questionStarted;
    };
    // The moments lie before the run sound at 0.5 s, before the voice at 4.5 s, and inside the
    // voice; the back key is tried only where it already counts, after 2.0 s.
    const Case cases[] = {
        {"home during the run-in", 0.3, false, false},
        {"home just before the question", 3.9, false, false},
        {"back key just before the question", 3.9, true, false},
        {"home while she speaks", 5.0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        driver.sounds().clear();
        Phase1* run = showRun();
        advanceTo(shown + c.at);
        if (c.byBackKey)
            driver.pressBack();
        else
            tapOn(run->homeButton());
        advanceTo(shown + c.at + 1.5); // the bounce and the whole round fade
        ASSERT_NE(runningLayer<MainScreen>(), nullptr);

        // 12 s is past the run-off at 8.5 s and the board at 10.5 s, so a timer of the run that
        // had outlived it would have shown itself by now.
        advanceTo(shown + 12);
        EXPECT_EQ(driver.sounds().timesPlayed(kQuestion), c.questionStarted ? 1 : 0);
        std::vector<std::string> playing = activeEffects();
        EXPECT_FALSE(contains(playing, kQuestion));
        EXPECT_FALSE(contains(playing, kRunSound));
        EXPECT_NE(runningLayer<MainScreen>(), nullptr) << "nothing of the run leads on to the board";
    }
}

TEST_F(Phase1Test, OnlyTheHomeButtonAnswersAndOnlyOnce) {
    Phase1* run = showRun();
    advanceTo(shown + 3.0);
    // At 3.0 s the one sound so far is the run-in's, so the exact list shows that two taps
    // elsewhere stayed silent.
    driver.tap({384, 512});
    driver.tap({700, 100});
    EXPECT_TRUE(driver.sounds().effectsPlayed() == std::vector<std::string>{kRunSound});
    EXPECT_FALSE(driver.director().isSceneSwitchPending());

    tapOn(run->homeButton());
    // The second tap comes without a step in between; the button is busy from the first one and
    // turns it away.
    tapOn(run->homeButton());
    EXPECT_EQ(driver.sounds().timesPlayed("Other button.mp3"), 1);
    EXPECT_EQ(host.countOf("hideMore"), 1);
    EXPECT_EQ(run->homeButton()->getTag(), kBusyTag);
}

TEST_F(Phase1Test, TheHomeButtonAnswersWhenTheRunWasOpenedWithDeliveryOff) {
    // The title's Play switches all delivery off before it opens the run.
    driver.director().setEventDeliveryEnabled(false);
    Phase1* run = showRun();
    EXPECT_TRUE(deliveryEnabled());
    advanceTo(shown + 1.0);
    tapOn(run->homeButton());
    EXPECT_EQ(driver.sounds().timesPlayed("Other button.mp3"), 1);
}

} // namespace
} // namespace game
