/*
 * Plays the Phase4 candy-counting scene on a simulated clock and checks what the player would see
 * and hear. The fixture scripts the random draws, skips the task popup and records when it did so;
 * tests then place their expectations relative to that moment or to the last right tap. Helpers
 * find the fitting groups through the scene's own rule, so questions with unscripted counts can be
 * answered too. Between them the tests cover the entry run, tap locks, wrong-tap corrections, the
 * tractor convoys, the question draw, the butterflies and a complete automatic run.
 */
#include "game/minigames/Phase4.h"

#include "game/board/LevelScreen.h"
#include "game/common/SceneDriver.h"
#include "game/common/SceneHelpers.h"
#include "game/minigames/CharacterPopup.h"
#include "game/screens/ExitPopUp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace game {
namespace {

// Voices for a wrong tap that does not repeat the question. Tests add up the plays of all six, so
// it does not matter which one the scene picks. The strings are lookup keys, so their spelling has
// to match the names the scene plays.
const char* const kCorrections[] = {"incorrect.mp3",   "no no.mp3",
                                    "oops.mp3",        "oh you newed to try again.mp3",
                                    "thats wrong.mp3", "uh uyh not that one.mp3"};

// Question 1 "less than 4" with the counts 4, 2, 1, 3, 5: groups 2, 3 and 4 fit, 1 and 5 do not.
const std::vector<uint32_t> kLessThanFour = {0, 0, 1, 0, 1, 4};

// Shared steps for the tests. start() stops during the entry run, play() goes on until groups
// accept taps, and answer() and answerAndDrive() work from there on whichever question is current.
class Phase4Test : public ::testing::Test, public testing::SceneDriver {
  protected:
    Phase4Test() : SceneDriver(testing::ScenePack::Default) {}

    // The scene with its task popup skipped (entry is when the skip was tapped); draws scripted first.
    Phase4* start(const std::vector<uint32_t>& draws = kLessThanFour) {
        // The first question is already drawn when start() returns, so the script has to be in
        // place before the scene is created.
        driver.random().script(draws);
        Phase4* game = show<Phase4>(Phase4::createScene());
        while (!isTappable(game->taskPopup()->skipButton()))
            driver.step();
        // Read before the tap, because the scene's times count from the moment the finger comes
        // down and the tap itself may use up frames.
        entry = driver.time();
        tapOn(game->taskPopup()->skipButton());
        return game;
    }
    // ... and the entry run over, the popup gone: the groups take taps.
    Phase4* play(const std::vector<uint32_t>& draws = kLessThanFour) {
        Phase4* game = start(draws);
        advanceTo(entry + Phase4::kEntrySeconds + 0.05);
        // The popup normally closes well before the entry run ends, as the lock test asserts, so
        // this loop just guarantees that no popup covers the groups on return.
        while (game->taskPopup())
            driver.step();
        return game;
    }
    int correctionsPlayed() {
        int played = 0;
        for (const char* voice : kCorrections)
            played += timesPlayed(voice);
        return played;
    }
    // Lists the groups of the current question that fit, or with false those that don't, in
    // ascending order from 1. For the counts 4, 2, 1, 3, 5 and "less than 4" that is 2, 3, 4 or 1,
    // 5. Call it again after a new question, since kind and counts change.
    std::vector<int> groupsThatFit(Phase4* game, bool fit) {
        std::vector<int> found;
        for (int g = 1; g <= Phase4::kGroups; ++g)
            if (Phase4::fits(game->questionKind(), game->candyCount(g)) == fit)
                found.push_back(g);
        return found;
    }
    // Taps every fitting group, each after the tap lock of the one before; returns when the last
    // finger came down.
    double answer(Phase4* game) {
        std::vector<int> fitting = groupsThatFit(game, true);
        double last = driver.time();
        for (size_t k = 0; k < fitting.size(); ++k) {
            // No wait comes before the first tap, so the caller must make sure that no lock is
            // still running. The extra 0.05 s puts each later tap just past the lock.
            if (k > 0)
                driver.advance(Phase4::kTapLockSeconds + 0.05);
            last = driver.time();
            tapOn(game->group(fitting[k]));
        }
        return last;
    }
    void expectTractorQuiet() {
        for (const std::string& file : activeEffects())
            EXPECT_NE(file, "tractor.mp3") << "the tractor's sound stops on arrival";
    }
    // Answers the current question and lets its convoy bring the next one.
    void answerAndDrive(Phase4* game) {
        // Remembered before answering, so that the loop can tell when the scene has moved on.
        int question = game->question();
        answer(game);
        // The cap of 60 * 12 = 720 steps turns a convoy that brings no new question into a failure
        // instead of an endless loop.
        for (int frames = 0; game->question() == question && frames < 60 * 12; ++frames)
            driver.step();
        // A failed ASSERT leaves this helper but not the calling test, so callers that depend on
        // the new question check it again.
        ASSERT_EQ(game->question(), question + 1);
        driver.advance(0.55); // the new groups have faded in
    }
    // Checks the whole load of a tractor: slots in shown must be opaque and the rest of all fully
    // transparent. Names in shown that are missing from all are not checked, so shown must be a
    // subset of it.
    void expectSlots(eng::SkeletonNode* tractor, const std::vector<std::string>& shown,
                     const std::vector<std::string>& all) {
        for (const std::string& slot : all) {
            // Leaves the helper on an unknown slot name, before its alpha is read.
            ASSERT_TRUE(tractor->hasSlot(slot)) << slot;
            bool expected = std::find(shown.begin(), shown.end(), slot) != shown.end();
            EXPECT_FLOAT_EQ(tractor->getSlotAlpha(slot), expected ? 1.f : 0.f) << slot;
        }
    }

    double entry = 0;
};

// Tractor1's candy slots in the order they fill: the first two after question 1, the first four
// after question 2, all seven after question 3.
const std::vector<std::string> kTractor1Slots = {"Candy_6 copy 2", "Candy_6 copy 3", "Candy_6 copy 4",
                                                 "Candy_6 copy 5", "Candy_6 copy 6", "Candy_6 copy 7",
                                                 "Candy_6 copy 8"};
// Tractor2_4 fills from the end of this list: Candy_6 and Candy_7 first, then Candy_4 and Candy_5,
// then the rest.
const std::vector<std::string> kTractor24Slots = {"Candy_1", "Candy_2", "Candy_3", "Candy_4",
                                                  "Candy_5", "Candy_6", "Candy_7"};
const std::vector<std::string> kTractor3Slots = {"Candy_6 copy 2", "Candy_6 copy 3", "Candy_6 copy 4",
                                                 "Candy_6 copy 5", "Candy_6 copy 6", "Candy_6 copy",
                                                 "Candy_6"};

TEST_F(Phase4Test, TheTractorDrivesInThenTheFirstQuestionIsAskedWithTheHintAtTheFirstFittingGroup) {
    Phase4* game = start();
    EXPECT_EQ(game->questionKind(), 1);
    // The counts 2, 1 and 3 are below 4, while 4 itself does not fit.
    EXPECT_EQ(game->matchingTotal(), 3);
    EXPECT_EQ(game->group(1)->getFileName(), "Phs4_Candy4.png");
    EXPECT_EQ(game->group(4)->getTag(), 3);
    EXPECT_TRUE(game->levelButton()->isVisible());
    EXPECT_TRUE(game->tapsLocked());
    eng::Vec2 hand = game->group(2)->getPosition() + eng::Vec2(40, -40);
    EXPECT_EQ(game->hintLayer()->hand()->getPosition(), hand) << "the first fitting group is group 2";
    EXPECT_EQ(game->tractor1()->getCurrentAnimationName(0), "Run_EB");
    EXPECT_AT(lastStart("tractor.mp3"), entry);

    // Looking 0.1 s before the end of the entry run and again 0.05 s after it pins the question
    // and the change of tractors to that moment.
    advanceTo(entry + Phase4::kEntrySeconds - 0.1);
    EXPECT_EQ(timesPlayed("Group of candies less then 4 candies.mp3"), 0);
    EXPECT_TRUE(game->tractor1()->isVisible());
    advanceTo(entry + Phase4::kEntrySeconds + 0.05);
    EXPECT_AT(lastStart("Group of candies less then 4 candies.mp3"), entry + Phase4::kEntrySeconds);
    EXPECT_FALSE(game->tractor1()->isVisible());
    EXPECT_TRUE(game->tractor3()->isVisible()) << "Tractor3 takes the tractor on";
    EXPECT_EQ(game->tractor1()->getPosition(), design(737, 330)) << "waits hidden at its last stop";
    expectTractorQuiet();

    driver.advance(1.1);
    // Idling runs on animation track 1 and leaves track 0, where these tractors drive, empty.
    // Either idle name is accepted.
    for (eng::SkeletonNode* resting : {game->tractor1(), game->tractor3()}) {
        std::string idle = resting->getCurrentAnimationName(1);
        EXPECT_TRUE(idle == "Idle_EB" || idle == "Idle") << "a resting tractor idles, not " << idle;
        EXPECT_EQ(resting->getCurrentAnimationName(0), "");
    }
    EXPECT_EQ(game->hintLayer()->hand()->getPosition(), hand) << "it blinks until a group is found";
}

TEST_F(Phase4Test, GroupTapsWaitForTheLocksWhileTheLevelButtonAnswersAtOnce) {
    // Reaches each lock in a fresh scene and taps during it. lockLeft also selects how the lock is
    // reached, so the two lock constants must differ: 0 stays in the entry run, kTapLockSeconds
    // makes a wrong tap, and anything else answers the whole question.
    struct Lock {
        const char* what;
        double lockLeft; // the lock still to run when the group is tapped
    };
    const Lock locks[] = {{"the entry run", 0},
                          {"the tap lock", Phase4::kTapLockSeconds},
                          {"the wait before a convoy", Phase4::kBeforeConvoySeconds}};
    for (const Lock& lock : locks) {
        SCOPED_TRACE(lock.what);
        Phase4* game = nullptr;
        if (lock.lockLeft == 0) {
            // start() and not play(), which would wait until the entry run and its lock are over.
            game = start();
            while (game->taskPopup())
                driver.step();
            ASSERT_LT(driver.time(), entry + Phase4::kEntrySeconds - 0.2);
        } else {
            game = play();
            if (lock.lockLeft == Phase4::kTapLockSeconds) {
                tapOn(game->group(1)); // wrong
            } else {
                answer(game);
                ASSERT_EQ(game->foundTotal(), 3);
            }
        }
        int wrong = game->wrongTapCount(), found = game->foundTotal();
        driver.advance(0.3);
        ASSERT_TRUE(game->tapsLocked());
        // Group 5 does not fit and group 4 does, so a tap that got through the entry or tap lock
        // would raise one of the two counters.
        tapOn(game->group(5));
        tapOn(game->group(4));
        EXPECT_EQ(game->wrongTapCount(), wrong);
        EXPECT_EQ(game->foundTotal(), found);

        tapOn(game->levelButton());
        driver.advance(0.3);
        EXPECT_NE(game->pausePopup(), nullptr) << "the level button is never locked";
    }
}

TEST_F(Phase4Test, ARightTapFlashesTheGroupFadesItAndIsNeverCountedTwice) {
    Phase4* game = play();
    // Empties the sound log, so the counts below start at zero.
    driver.sounds().clear();
    // The praise voice is drawn at random; the scripted 4 makes it "excellent.mp3".
    driver.random().script({4});
    tapOn(game->group(3));
    EXPECT_EQ(game->foundTotal(), 1);
    EXPECT_EQ(timesPlayed("right object tap.mp3"), 1);
    EXPECT_EQ(timesPlayed("excellent.mp3"), 1);
    // The hand pointed at group 2 but group 3 was tapped, so finding another fitting group ends
    // the hint as well.
    EXPECT_NE(game->hintLayer()->hand()->getPosition(), game->group(2)->getPosition() + eng::Vec2(40, -40))
        << "the hint is gone";
    EXPECT_EQ(game->group(3)->getFileName(), "Phs4_Candy1_White.png");
    driver.advance(0.25);
    EXPECT_EQ(game->group(3)->getFileName(), "Phs4_Candy1.png");

    // Together with the 0.25 s above this is 0.05 s past the tap lock. The second tap therefore
    // has to be ignored because the group is already found, not because of a lock.
    driver.advance(Phase4::kTapLockSeconds - 0.2);
    ASSERT_FALSE(game->tapsLocked());
    ASSERT_GT(game->group(3)->getOpacity(), 0) << "still fading";
    tapOn(game->group(3));
    EXPECT_EQ(game->foundTotal(), 1);
    EXPECT_EQ(game->wrongTapCount(), 0);
    EXPECT_EQ(timesPlayed("right object tap.mp3"), 1);
    driver.advance(0.5);
    EXPECT_EQ(game->group(3)->getOpacity(), 0);
}

TEST_F(Phase4Test, EveryThirdWrongTapRepeatsTheQuestionAndTheCountCarriesIntoTheNextQuestion) {
    Phase4* game = play();
    const std::string question1 = Phase4::instructionVoice(1);
    // Waits before tapping, so wrong taps can follow one another without falling into the lock of
    // the one before.
    auto wrongTap = [&](int group) {
        driver.advance(Phase4::kTapLockSeconds + 0.05);
        tapOn(game->group(group));
    };
    wrongTap(1);
    wrongTap(5);
    EXPECT_EQ(correctionsPlayed(), 2);
    EXPECT_EQ(timesPlayed(question1), 1);
    wrongTap(1);
    EXPECT_EQ(correctionsPlayed(), 2) << "the third asks the question again";
    EXPECT_EQ(timesPlayed(question1), 2);
    EXPECT_EQ(timesPlayed("wrong object tap.mp3"), 3);

    // answer() does not wait before its first tap, so the lock of the third wrong tap has to run
    // out here.
    driver.advance(Phase4::kTapLockSeconds + 0.05);
    answerAndDrive(game);
    ASSERT_EQ(game->question(), 2);
    // Question 2 is not scripted, so a group that does not fit is looked up.
    int wrong = groupsThatFit(game, false).front();
    std::string question2 = Phase4::instructionVoice(game->questionKind());
    // Question 2 may be of the same kind as question 1 and share its voice, so the repeat is
    // measured against the plays so far.
    int asked = timesPlayed(question2);
    wrongTap(wrong);
    wrongTap(wrong);
    // The count runs on through the scene: wrong taps 4 and 5 bring corrections, 2 + 2 = 4 in all,
    // and tap 6 repeats the question as tap 3 did.
    EXPECT_EQ(correctionsPlayed(), 4);
    wrongTap(wrong);
    EXPECT_EQ(game->wrongTapCount(), 6);
    EXPECT_EQ(correctionsPlayed(), 4) << "the sixth of the scene asks again";
    EXPECT_EQ(timesPlayed(question2), asked + 1);
}

TEST_F(Phase4Test, DuringAConvoyFoundGroupsIgnoreTapsAndTheOthersCountAsWrong) {
    Phase4* game = play();
    double done = answer(game);
    driver.advance(Phase4::kBeforeConvoySeconds + 0.1);
    // Taps are open again once the convoy starts, although the question is complete. What follows
    // depends on the group: a found one is ignored, an unfound one is still wrong.
    ASSERT_FALSE(game->tapsLocked());
    ASSERT_TRUE(game->tractor3()->getNumberOfRunningActions() > 0) << "the convoy drives";
    int rightTaps = timesPlayed("right object tap.mp3");

    tapOn(game->group(2));
    EXPECT_EQ(game->wrongTapCount(), 0);
    EXPECT_EQ(timesPlayed("right object tap.mp3"), rightTaps);
    EXPECT_EQ(timesPlayed("wrong object tap.mp3"), 0);

    tapOn(game->group(5));
    EXPECT_EQ(game->wrongTapCount(), 1);
    EXPECT_EQ(timesPlayed("wrong object tap.mp3"), 1);
    EXPECT_EQ(game->foundTotal(), 3);
    EXPECT_EQ(game->question(), 1);

    // A group flashed just before the next question shows its new count, not the old one.
    double nextQuestion = done + Phase4::kBeforeConvoySeconds + Phase4::kConvoyWaitSeconds + 2 + 4;
    // The 2 and 4 in the sum are the driving seconds of Tractor3 and Tractor2_4. Tapping 0.1 s
    // before the new question lets the flash end after the counts have changed.
    advanceTo(nextQuestion - 0.1);
    tapOn(game->group(1));
    ASSERT_EQ(game->wrongTapCount(), 2);
    advanceTo(nextQuestion + 0.3);
    ASSERT_EQ(game->question(), 2);
    // With 4 candies again, the old and the new picture would be the same and the last check would
    // prove nothing.
    ASSERT_NE(game->candyCount(1), 4) << "this run draws another count for group 1";
    EXPECT_EQ(game->group(1)->getFileName(), "Phs4_Candy" + std::to_string(game->candyCount(1)) + ".png");
}

TEST_F(Phase4Test, ThreeQuestionsDriveTheTractorAlongItsTrackWithAGrowingLoadThenItLeaves) {
    Phase4* game = play();
    expectSlots(game->tractor1(), {}, kTractor1Slots);
    expectSlots(game->tractor2_4(), {}, kTractor24Slots);
    expectSlots(game->tractor3(), {}, kTractor3Slots);

    // Question 1: Tractor3 to (233, 636), then Tractor2_4 to (643, 448).
    double done = answer(game);
    // Load, tree stage and counter change as soon as the wait before the convoy is over, before
    // any tractor moves. All three tractors are loaded together, including the hidden ones, so the
    // load matches when another takes over.
    advanceTo(done + Phase4::kBeforeConvoySeconds + 0.05);
    EXPECT_EQ(game->treeStage(), 1);
    EXPECT_EQ(Phs4_View_Counter, 1);
    expectSlots(game->tractor1(), {"Candy_6 copy 2", "Candy_6 copy 3"}, kTractor1Slots);
    expectSlots(game->tractor2_4(), {"Candy_6", "Candy_7"}, kTractor24Slots);
    expectSlots(game->tractor3(), {"Candy_6", "Candy_6 copy"}, kTractor3Slots);
    double convoy = done + Phase4::kBeforeConvoySeconds;
    // The barriers turn during the 0.8 s before the tractor sets off; checks come 0.05 s after
    // each expected moment. Tractor3 then drives for 2 s, until 2.8, and Tractor2_4 for 4 s, until
    // 6.8, when question 2 is asked.
    advanceTo(convoy + 0.85);
    EXPECT_FLOAT_EQ(game->tree2(1)->getRotation(), 45);
    EXPECT_FLOAT_EQ(game->tree2(2)->getRotation(), -45);
    EXPECT_FLOAT_EQ(game->tree2(3)->getRotation(), -80) << "the next barriers wait";
    EXPECT_EQ(game->tractor3()->getCurrentAnimationName(0), "Run_EB");
    EXPECT_AT(lastStart("tractor.mp3"), convoy + 0.8);
    advanceTo(convoy + 2.85);
    EXPECT_EQ(game->tractor3()->getPosition(), design(233, 636));
    EXPECT_FALSE(game->tractor3()->isVisible());
    EXPECT_TRUE(game->tractor2_4()->isVisible());
    // Tractor2_4 runs on track 1, unlike Tractor3, which runs on track 0.
    EXPECT_EQ(game->tractor2_4()->getCurrentAnimationName(1), "Run_EB");
    // One start for the entry run and one for each of the two convoy legs.
    EXPECT_EQ(driver.sounds().startTimes("tractor.mp3").size(), 3u);
    advanceTo(convoy + 6.85);
    EXPECT_EQ(game->tractor2_4()->getPosition(), design(643, 448));
    EXPECT_EQ(game->question(), 2);
    EXPECT_AT(lastStart(Phase4::instructionVoice(game->questionKind())), convoy + 6.8);
    expectTractorQuiet();

    // Question 2: Tractor2_4 to (743, 400), then Tractor1 from its stop to (457, 167).
    driver.advance(0.55);
    convoy = answer(game) + Phase4::kBeforeConvoySeconds;
    advanceTo(convoy + 0.85);
    EXPECT_FLOAT_EQ(game->tree2(3)->getRotation(), 0);
    EXPECT_FLOAT_EQ(game->tree2(4)->getRotation(), -90);
    expectSlots(game->tractor1(), {"Candy_6 copy 2", "Candy_6 copy 3", "Candy_6 copy 4", "Candy_6 copy 5"},
                kTractor1Slots);
    expectSlots(game->tractor2_4(), {"Candy_4", "Candy_5", "Candy_6", "Candy_7"}, kTractor24Slots);
    // The first leg is shorter than in question 1: Tractor2_4 has arrived by 2.35 s instead of
    // 2.85, and the convoy is over by 6.35.
    advanceTo(convoy + 2.35);
    EXPECT_EQ(game->tractor2_4()->getPosition(), design(743, 400));
    EXPECT_FALSE(game->tractor2_4()->isVisible());
    EXPECT_TRUE(game->tractor1()->isVisible());
    advanceTo(convoy + 6.35);
    EXPECT_EQ(game->tractor1()->getPosition(), design(457, 167));
    expectTractorQuiet();
    EXPECT_EQ(game->question(), 3);
    EXPECT_EQ(Phs4_View_Counter, 2);

    // Question 3: Tractor1 leaves with all seven candies.
    driver.advance(0.55);
    double last = answer(game) + Phase4::kBeforeConvoySeconds;
    advanceTo(last + 0.05);
    EXPECT_AT(lastStart("We collected enough number of candies.mp3"), last);
    expectSlots(game->tractor1(), kTractor1Slots, kTractor1Slots);
    expectSlots(game->tractor2_4(), kTractor24Slots, kTractor24Slots);
    expectSlots(game->tractor3(), kTractor3Slots, kTractor3Slots);
    // Touch goes off between 0.75 and 0.85 s, when the tractor sets off, and comes back between
    // 5.25 and 5.4 s, together with isFinished().
    advanceTo(last + 0.75);
    EXPECT_TRUE(deliveryEnabled());
    advanceTo(last + 0.85);
    EXPECT_FALSE(deliveryEnabled()) << "touch is off while the tractor leaves";
    advanceTo(last + 4.05);
    EXPECT_AT(lastStart("particle.mp3"), last + Phase4::kCompletionBurstDelay);
    EXPECT_EQ(game->tractor1()->getPosition(), design(-130, -200));
    EXPECT_FALSE(game->tractor1()->isVisible()) << "it has left the meadow";
    advanceTo(last + 5.25);
    EXPECT_FALSE(deliveryEnabled());
    EXPECT_FALSE(game->isFinished());
    advanceTo(last + 5.4);
    EXPECT_TRUE(deliveryEnabled());
    EXPECT_TRUE(game->isFinished());
    EXPECT_NE(game->levelButton()->getActionByTag(kScaleInOutEffectTag), nullptr);
    EXPECT_EQ(game->question(), 3) << "no fourth question";
    EXPECT_EQ(Phs4_View_Counter, 3);

    // The end state keeps its reminder of question 3, every 15 s without a touch.
    const std::string question3 = Phase4::instructionVoice(game->questionKind());
    int asked = timesPlayed(question3);
    double untouched = driver.time();
    // This touch restarts the idle time. The reminder follows 15 s and one frame later, and again
    // after another 15 s without a touch.
    tapAt(game, design(384, 512));
    advanceTo(untouched + 15.2);
    EXPECT_EQ(timesPlayed(question3), asked + 1);
    EXPECT_AT(lastStart(question3), untouched + 15 + testing::kFrame);
    advanceTo(untouched + 30.2);
    EXPECT_EQ(timesPlayed(question3), asked + 2);
    EXPECT_EQ(runningLayer<Phase4>(), game) << "the scene waits for the level button";
}

TEST_F(Phase4Test, EveryKindDrawsItsOwnColumnWithAtLeastTwoFittingGroupsAndMayComeAgain) {
    // Lowest and highest count of each group for one kind of question, both inclusive.
    struct Column {
        int lowest[Phase4::kGroups], highest[Phase4::kGroups];
    };
    const Column columns[3] = {{{4, 1, 1, 2, 1}, {5, 3, 4, 3, 5}},
                               {{4, 1, 1, 2, 5}, {5, 4, 5, 4, 5}},
                               {{1, 1, 4, 4, 1}, {5, 3, 5, 5, 3}}};
    Phase4* game = play();
    std::set<std::pair<int, int>> seen; // (kind, count of group) pairs that came up
    int repeats = 0, previous = game->questionKind();
    for (uint64_t seed = 1; seed <= 400; ++seed) {
        // A fixed seed per round keeps the draws reproducible, and calling changeCandy() directly
        // avoids playing a convoy for each of the 400.
        driver.random().reseed(seed);
        int matching = game->matchingTotal();
        game->changeCandy();
        int kind = game->questionKind();
        ASSERT_GE(kind, 1);
        ASSERT_LE(kind, 3);
        repeats += kind == previous;
        previous = kind;
        int fitting = 0;
        for (int g = 1; g <= Phase4::kGroups; ++g) {
            int count = game->candyCount(g);
            ASSERT_GE(count, columns[kind - 1].lowest[g - 1]) << "kind " << kind << " group " << g;
            ASSERT_LE(count, columns[kind - 1].highest[g - 1]) << "kind " << kind << " group " << g;
            EXPECT_EQ(game->group(g)->getTag(), count);
            EXPECT_EQ(game->group(g)->getFileName(), "Phs4_Candy" + std::to_string(count) + ".png");
            // Kind and group share one number, such as 23 for kind 2 and group 3, which stays
            // unique because there are fewer than ten groups.
            seen.insert({kind * 10 + g, count});
            fitting += Phase4::fits(kind, count);
        }
        ASSERT_GE(fitting, 2) << "seed " << seed;
        ASSERT_EQ(game->matchingTotal(), matching + fitting) << "the matching total is never reset";
    }
    EXPECT_GT(repeats, 0) << "a kind may come twice in a row";
    // Adds up the widths of all ranges: 16 + 15 + 15 = 46 pairs. As every count was checked
    // against its range, an equal set size means that each pair came up.
    int possible = 0;
    for (int kind = 1; kind <= 3; ++kind)
        for (int g = 0; g < Phase4::kGroups; ++g)
            possible += columns[kind - 1].highest[g] - columns[kind - 1].lowest[g] + 1;
    EXPECT_EQ(static_cast<int>(seen.size()), possible) << "every count of every column comes up";
}

TEST_F(Phase4Test, TheSameKindTwiceInARowIsAnsweredLikeAnyOther) {
    Phase4* game = play();
    answer(game);
    // Stops just short of the convoy's end, 6.75 of its 6.8 s, so that the script set next is used
    // by the question draw and not by an earlier one.
    driver.advance(Phase4::kBeforeConvoySeconds + 0.85 + 2 + 3.9);
    // Question 2 is drawn at the end of the convoy; the same kind with other counts.
    driver.random().script({0, 1, 2, 3, 0, 0});
    for (int frames = 0; game->question() == 1 && frames < 60; ++frames)
        driver.step();
    ASSERT_EQ(game->question(), 2);
    // The first draw, 0, is kind 1; the others are added to that kind's lowest counts 4, 1, 1, 2,
    // 1 and give 5, 3, 4, 2, 1. Groups 2, 4 and 5 fit, which adds three to the total.
    ASSERT_EQ(game->questionKind(), 1);
    EXPECT_EQ(game->matchingTotal(), 3 + 3);
    EXPECT_EQ(timesPlayed(Phase4::instructionVoice(1)), 2);
    driver.advance(0.55);
    for (int g = 1; g <= Phase4::kGroups; ++g)
        EXPECT_EQ(game->group(g)->getOpacity(), 255) << "the found groups are back";
    answer(game);
    // Found and matching totals both run on through the scene, so question 2 is complete at 6 of
    // 6, not at 3.
    EXPECT_EQ(game->foundTotal(), 6);
    driver.advance(Phase4::kBeforeConvoySeconds + 0.1);
    EXPECT_EQ(game->treeStage(), 2);
}

TEST_F(Phase4Test, AButterflysOpacityRecordsWhichOfItsTwoTreesComesNext) {
    Phase4* game = play();
    // One flight from a known state. An opacity of 255 sends the butterfly to its first tree and
    // leaves 250; 250 sends it to the second and restores 255. The row with 0 shows that another
    // value also leads to the second tree.
    struct Flight {
        int butterfly;
        uint8_t opacityBefore;
        float treeX, treeY; // design position of the tree it flies to
        uint8_t opacityAfter;
        float scaleY;
    };
    const Flight flights[] = {
        {1, 255, 532, 375, 250, -0.2f}, {1, 250, 735, 805, 255, 0.2f}, {1, 0, 735, 805, 255, 0.2f},
        {2, 255, 729, 118, 250, -0.2f}, {2, 250, 53, 438, 255, 0.2f},
    };
    for (const Flight& flight : flights) {
        eng::SkeletonNode* butterfly = game->butterfly(flight.butterfly);
        butterfly->setOpacity(flight.opacityBefore);
        // The common starting point at x = 400 settles the facing: trees at 532, 735 and 729 give
        // a positive x scale, the one at 53 a negative one.
        butterfly->setPosition(design(400, 600));
        game->ApplyPath(flight.butterfly);
        eng::Vec2 tree = design(flight.treeX, flight.treeY + 150);
        EXPECT_EQ(butterfly->getOpacity(), flight.opacityAfter);
        EXPECT_FLOAT_EQ(butterfly->getScaleY(), flight.scaleY);
        EXPECT_FLOAT_EQ(butterfly->getScaleX(), flight.treeX >= 400 ? 0.2f : -0.2f) << "it faces its flight";
        EXPECT_EQ(butterfly->getNumberOfRunningActions(), 1u) << "the flight before is stopped";
        driver.advance(0.01 * design(400, 600).distance(tree) + 0.05); // the slowest flight
        EXPECT_EQ(butterfly->getPosition(), tree);
        EXPECT_EQ(butterfly->getCurrentAnimationName(1), "") << "it rests on the tree";
    }
}

TEST_F(Phase4Test, AutoplayAnswersTheThreeQuestionsAndLeavesThroughThePausePopup) {
    driver.random().script(kLessThanFour);
    show<Phase4>(Phase4::createScene()); // the task popup speaks and closes by itself
    // A child of this seed errs three times or more.
    testing::DriverHands hands(driver, /*mistakes*/ true, /*seed*/ 8);
    int wrongTaps = 0;
    // At most 960 steps of 0.25 s, or 240 s of scene time, to reach the level screen.
    for (int k = 0; k < 4 * 240 && !runningLayer<LevelScreen>(); ++k) {
        driver.advance(0.25);
        // Copied on every pass, because the scene is no longer running when the count is checked.
        if (auto* game = runningLayer<Phase4>())
            wrongTaps = game->wrongTapCount();
        // No move is made while touch is off or scenes are changing; time just runs on.
        if (!deliveryEnabled() || driver.director().isInTransition())
            continue;
        if (auto* game = runningLayer<MiniGameFrame>())
            game->autoplayMove(hands);
    }
    ASSERT_NE(runningLayer<LevelScreen>(), nullptr);
    EXPECT_EQ(Phs4_View_Counter, 3);
    EXPECT_GE(wrongTaps, 3) << "the child's mistakes were corrected and the question asked again";
}

} // namespace
} // namespace game
