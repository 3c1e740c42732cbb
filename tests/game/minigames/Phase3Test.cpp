/*
 * Checks the letter catching game: which letters a field gets, how the heroine fetches a tapped
 * copy, how wrong taps are answered and how three showings follow one another. Scripted random
 * draws make a field predictable, and the heroine's animations get lengths fixed here, so expected
 * times are sums of those lengths and her walking time. showField brings a showing to the point
 * where taps count, tapLetter starts a catch and finishCatch runs it up to the praise. The last
 * test uses the default scene pack and lets the autoplay go through all the fields to the board.
 */
#include "game/minigames/Phase3.h"

#include "game/board/LevelScreen.h"
#include "game/common/SceneDriver.h"
#include "game/common/SceneHelpers.h"
#include "game/minigames/CharacterPopup.h"
#include "game/screens/ExitPopUp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace game {
namespace {

using testing::kEndSeconds;

// These lengths go both into the test skeleton and into the expected times, so changing one moves
// both together. The checks that bracket a moment by 0.05 s depend on them being exact.
constexpr float kWalk1 = 0.3f, kWalk3 = 0.6f, kWalk4 = 0.4f, kEnd = 2.0f;

// The map is a function-local static, so it is built on the first call and the returned reference
// stays valid afterwards.
const testing::AnimationLengths& heroineAnimations() {
    static const testing::AnimationLengths lengths = {
        {"Idle_EB", 0.5f},    {"Idle", 0.5f},        {"Left", 1.0f},     {"Right", 1.0f}, {"Random", 1.0f},
        {"Lookaround", 1.0f}, {"End_Idle_EB", 0.5f}, {"End_Idle", 0.5f}, {"Start", 0.5f}, {"Walk1", kWalk1},
        {"Walk2", 0.5f},      {"Walk3", kWalk3},     {"Walk4", kWalk4},  {"End", kEnd}};
    return lengths;
}

// The draws of a letter field: the letter count, both shuffles leaving every entry where it is
// (entry i swaps with r mod (i + 1) = i), then the group draws. Group g then shows the letter 'a' + g
// and letter slot j stands on place j.
std::vector<uint32_t> fieldDraws(uint32_t countDraw, std::vector<uint32_t> groupDraws) {
    std::vector<uint32_t> draws{countDraw};
    // Shuffling 15 entries takes 14 draws, from entry 14 down to 1: a draw of 14 gives 14 mod 15 =
    // 14, a swap of the entry with itself.
    for (uint32_t i = 14; i >= 1; --i)
        draws.push_back(i);
    // The second shuffle covers 26 entries and so takes 25 draws. The number and order of the
    // draws must match what the scene asks for, or the group draws below would be used up by a
    // shuffle.
    for (uint32_t i = 25; i >= 1; --i)
        draws.push_back(i);
    // Four draws settle five groups. A draw of 2 stands for a group of 3 and a draw of 0 for a
    // group of 1; the last group takes the rest, 10 - 3 - 3 - 1 - 1 = 2.
    draws.insert(draws.end(), groupDraws.begin(), groupDraws.end());
    return draws;
}

// Ten letters in groups of 3, 3, 1, 1, 2 before the tie: the target group 0 ('a') gets 4 copies on
// places 0 … 3, group 1 ('b') keeps 2.
const std::vector<uint32_t> kTieField = fieldDraws(0, {2, 2, 0, 0});

class Phase3Test : public ::testing::Test, public testing::SceneDriver {
  protected:
    // The temporary pack gives the skeleton Phase_3 the lengths from above, which lets the tests
    // work out when each part of a catch ends.
    Phase3Test() : SceneDriver(testing::ScenePack::Temporary, {{"Phase_3", heroineAnimations()}}) {}

    // Showing `showing` of the letter field drawn by `draws`, ready for taps: the first showing's
    // popup is skipped and gone, a later showing's opening voice is over.
    Phase3* showField(int showing, const std::vector<uint32_t>& draws = kTieField) {
        // The counter holds the showings before this one; it reads `showing` once the new field
        // runs.
        Phs3_View_Counter = showing - 1;
        // The draws must be scripted before createScene, because the field is drawn while the
        // scene is being created.
        driver.random().script(draws);
        Phase3* game = show<Phase3>(Phase3::createScene());
        double start = driver.time();
        if (showing == 1) {
            advanceTo(start + 2.1); // the skip button shows 1.0 s after the popup begins to speak
            tapOn(game->taskPopup()->skipButton());
            driver.advance(0.2 + kEndSeconds + CharacterPopup::kEndExtraSeconds + 0.1);
        } else {
            // A later showing has no popup: its voice begins at 1.0 s and the letters stay locked
            // until it has ended. The last 0.1 s is margin.
            advanceTo(start + 1.0 + Phase3::kLaterOpeningSeconds + 0.1);
        }
        EXPECT_FALSE(Is_Char_Popup);
        EXPECT_FALSE(game->isTapLocked());
        return game;
    }
    // In kTieField slots 0 to 3 carry 'a', 4 and 5 'b', 6 'c', 7 'd', and 8 and 9 'e', so a slot
    // from 4 up is a wrong tap.
    void tapLetter(Phase3* game, int slot) { tapOn(game->letterSprite(slot)); }
    // Taps every target copy in turn, each once the one before has been caught.
    void catchAll(Phase3* game) {
        for (int j = 0; j < game->letterCount(); ++j) {
            if (!game->isCatchable(j))
                continue;
            // A tap during a lock is ignored, and its copy would be left hanging when the loop
            // moves on.
            while (game->isTapLocked())
                driver.step();
            // After the last copy this returns with the catch still under way; callers follow it
            // with finishCatch.
            tapLetter(game, j);
        }
    }
    // Counts by the letter shown in each slot and not by the group sizes, so it can confirm them
    // independently.
    int copiesOf(Phase3* game, const std::string& letter) {
        int n = 0;
        for (int j = 0; j < game->letterCount(); ++j)
            n += game->letterOf(j) == letter;
        return n;
    }
    // Compared before and after a tap, the total shows whether any sound began, whichever file it
    // was.
    int soundsStarted() { return static_cast<int>(driver.sounds().events().size()); }
    // When the last praise voice started; -1 for none.
    double lastPraise() {
        // Which of the seven praise voices comes is drawn at random, so the latest start among all
        // of them is taken.
        double last = -1;
        for (uint32_t r = 0; r < 7; ++r)
            last = std::max(last, lastStart(praiseVoice(r)));
        return last;
    }
    int corrections() {
        int n = 0;
        for (uint32_t r = 0; r < 6; ++r)
            n += timesPlayed(correctionVoice(r));
        return n;
    }
    // Runs until the heroine has ended the catch just begun, with its praise; returns when that came.
    double finishCatch() {
        double tapped = driver.time();
        // Call it right after the tap: a praise that began before the call does not count as the
        // awaited one. If none comes within 10 s, the result is the earlier praise or -1, so the
        // loop cannot hang.
        while (lastPraise() < tapped && driver.time() < tapped + 10)
            driver.step();
        return lastPraise();
    }
};

TEST_F(Phase3Test, TwoEqualLargestGroupsLeaveTheEarlierOneTwoLettersAhead) {
    Phase3* game = showField(2);
    EXPECT_EQ(game->letterCount(), 10);
    // The groups of 3, 3, 1, 1, 2 had two largest. One letter passes from the second to the first,
    // which parts them by two and keeps the sum at 10.
    EXPECT_EQ(game->groupSizes(), (std::array<int, 5>{4, 2, 1, 1, 2}));
    EXPECT_EQ(game->targetGroup(), 0);
    EXPECT_EQ(game->targetLetter(), "a");
    EXPECT_EQ(game->targetTotal(), 4);
    EXPECT_EQ(copiesOf(game, "a"), 4);
    EXPECT_EQ(copiesOf(game, "b"), 2);
    for (int j = 0; j < game->letterCount(); ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(game->isTargetCopy(j), j < 4);
        EXPECT_EQ(game->letterSprite(j)->getPosition(), Phase3::letterPlace(j));
        EXPECT_EQ(game->letterSprite(j)->getFileName(), "Phase3_alpha_" + game->letterOf(j) + ".png");
        EXPECT_FLOAT_EQ(game->letterSprite(j)->getScaleX(), 0.85f);
    }
}

TEST_F(Phase3Test, EveryFieldHasOneLargestGroupAndItIsTheTarget) {
    std::set<int> counts;
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        driver.random().reseed(seed);
        // The scenes are only created and not shown, which is enough for the field to exist. Each
        // is released at the end of its round.
        eng::Ptr<eng::Scene> scene = Phase3::createScene();
        auto* game = dynamic_cast<Phase3*>(scene->getChildren().front().get());
        ASSERT_NE(game, nullptr);
        ASSERT_GE(game->letterCount(), 10);
        ASSERT_LE(game->letterCount(), 15);
        counts.insert(game->letterCount());
        std::map<std::string, int> copies;
        std::set<int> places;
        for (int j = 0; j < game->letterCount(); ++j) {
            ++copies[game->letterOf(j)];
            places.insert(game->placeOf(j));
            // Checked in both directions: no other group may carry the target's letter either, or
            // a right-looking letter would count as wrong.
            EXPECT_EQ(game->isTargetCopy(j), game->letterOf(j) == game->targetLetter());
        }
        // A set drops duplicates, so its size equals the letter count only if no two letters share
        // a place.
        EXPECT_EQ(static_cast<int>(places.size()), game->letterCount()) << "one letter per place";
        EXPECT_EQ(copies[game->targetLetter()], game->targetTotal());
        for (const auto& [letter, n] : copies) {
            if (letter != game->targetLetter()) {
                // Strictly fewer: a tie for the largest group would fail here.
                EXPECT_LT(n, game->targetTotal()) << letter;
            }
        }
    }
    EXPECT_EQ(counts.size(), 6u) << "every letter count from 10 to 15 comes up";
}

TEST_F(Phase3Test, AFarCopyIsReachedAtTwoHundredUnitsASecondAndDropsIntoTheBag) {
    struct Walk {
        int slot;
        float facing; // the sign of her x scale on the way
    };
    // One copy for each way she can face, so that the mirrored walk is covered too.
    for (Walk walk : {Walk{1, 1}, Walk{3, -1}}) {
        SCOPED_TRACE(walk.slot);
        Phase3* game = showField(2);
        eng::SkeletonNode* her = game->heroine();
        ASSERT_FLOAT_EQ(her->getPositionX(), 190);
        float letterX = game->letterSprite(walk.slot)->getPositionX();
        // At 200 units a second a copy 300 units away would take 1.5 s.
        double t = std::fabs(letterX - 190) / Phase3::kWalkSpeed;
        driver.sounds().clear();
        double tap = driver.time();
        tapLetter(game, walk.slot);
        EXPECT_EQ(timesPlayed("alphabet tap.mp3"), 1);
        EXPECT_EQ(timesPlayed("thats the letter a.mp3"), 1);
        // The catch counts from the tap itself, long before the letter reaches the bag.
        EXPECT_EQ(game->caughtCount(), 1);
        EXPECT_FLOAT_EQ(her->getScaleX(), walk.facing * 0.9f);
        EXPECT_EQ(her->getCurrentAnimationName(0), "Walk1");
        EXPECT_EQ(game->letterSprite(walk.slot)->getFileName(), game->pressedPicture(walk.slot));
        EXPECT_EQ(game->letterSprite(walk.slot)->getLocalZOrder(), 4);

        advanceTo(tap + kWalk1 + t / 2);
        EXPECT_EQ(her->getCurrentAnimationName(0), "Walk2");
        // She stands still during Walk1, so half of t after it she is at the midpoint. The 4 units
        // allowed are 0.02 s of walking.
        EXPECT_NEAR(her->getPositionX(), (190 + letterX) / 2, 4);
        EXPECT_EQ(game->letterSprite(walk.slot)->getFileName(), game->normalPicture(walk.slot));
        advanceTo(tap + kWalk1 + t + 0.05);
        EXPECT_FLOAT_EQ(her->getPositionX(), letterX);
        EXPECT_EQ(her->getCurrentAnimationName(0), "Walk3");

        // With t as the walk, Walk3 runs from t + 0.3 to t + 0.9 after the tap, the letter starts
        // to fall at t + 0.6 and lands in the bag at t + 1.1. The check comes 0.05 s after that;
        // the praise follows at t + 1.3.
        advanceTo(tap + t + kWalk3 + 0.55);
        EXPECT_AT(lastStart("alphabet fall.mp3"), tap + t + kWalk3);
        EXPECT_AT(lastStart("alphabet collect in bag.mp3"), tap + t + kWalk3 + 0.5);
        EXPECT_FALSE(game->letterSprite(walk.slot)->isVisible());
        EXPECT_NEAR(game->letterSprite(walk.slot)->getPositionY(), 380, 0.01);
        // The x has not changed, so the letter falls straight down to y = 380.
        EXPECT_NEAR(game->letterSprite(walk.slot)->getPositionX(), letterX, 0.01);

        advanceTo(tap + kWalk1 + t + kWalk3 + kWalk4 + 0.05);
        EXPECT_AT(lastPraise(), tap + kWalk1 + t + kWalk3 + kWalk4);
        resetGameStateToProcessStart();
    }
}

TEST_F(Phase3Test, ACopyWithinTenUnitsIsCaughtWhereSheStands) {
    struct Case {
        float offset; // of the heroine from the letter
        bool walks;
    };
    for (Case c : {Case{9.5f, false}, Case{-9.5f, false}, Case{10.5f, true}, Case{-10.5f, true}}) {
        SCOPED_TRACE(c.offset);
        Phase3* game = showField(2);
        eng::SkeletonNode* her = game->heroine();
        float letterX = game->letterSprite(1)->getPositionX();
        // She is moved instead of the letter, which puts her just inside or just outside the ten
        // units on either side.
        her->setPositionX(letterX + c.offset);
        driver.sounds().clear();
        double tap = driver.time();
        tapLetter(game, 1);
        EXPECT_EQ(her->getCurrentAnimationName(0), c.walks ? "Walk1" : "Walk3");
        double walking = c.walks ? kWalk1 + std::fabs(c.offset) / Phase3::kWalkSpeed : 0;
        // The lock depends on the path taken. Standing, it is 0.6 + 0.4 + 0.3 = 1.3 s; from 10.5
        // units away it is 0.3 + 0.0525 for the walk and then 0.6 + 0.3, about 1.25 s, without
        // waiting for Walk4.
        double lock = c.walks ? walking + kWalk3 + 0.3 : kWalk3 + kWalk4 + 0.3;
        advanceTo(tap + lock - 0.05);
        EXPECT_TRUE(game->isTapLocked());
        advanceTo(tap + lock + 0.05);
        EXPECT_FALSE(game->isTapLocked());
        // A walk ends exactly at the letter's x, while a catch on the spot leaves her at her
        // offset.
        EXPECT_FLOAT_EQ(her->getPositionX(), c.walks ? letterX : letterX + c.offset);
        advanceTo(tap + walking + kWalk3 + kWalk4 + 0.1);
        EXPECT_EQ(timesPlayed("alphabet collect in bag.mp3"), 1);
        EXPECT_EQ(driver.sounds().startTimes("thats the letter a.mp3").size(), 1u);
        resetGameStateToProcessStart();
    }
}

TEST_F(Phase3Test, TapsDuringEveryLockAreIgnoredWithoutASound) {
    // The first second and the opening voice of a later showing.
    Phs3_View_Counter = 1;
    driver.random().script(kTieField);
    Phase3* game = show<Phase3>(Phase3::createScene());
    // The first moment lies in the silent second before the voice, the other two within the voice.
    // Slots 0 and 4 are a target and a wrong letter, so neither kind of tap may get through.
    for (double at : {0.5, 1.5, 4.1}) {
        advanceTo(at);
        int before = soundsStarted();
        tapLetter(game, 0);
        tapLetter(game, 4);
        EXPECT_EQ(soundsStarted(), before) << "at " << at;
    }
    EXPECT_EQ(game->caughtCount() + game->wrongTapCount(), 0);
    advanceTo(1.0 + Phase3::kLaterOpeningSeconds + 0.05);
    EXPECT_AT(lastStart("a.mp3"), 1.0 + Phase3::kLaterOpeningSeconds);

    // A wrong tap rests the letters for 1.0 s, a catch for its walk.
    double wrong = driver.time();
    tapLetter(game, 4);
    ASSERT_EQ(game->wrongTapCount(), 1);
    // Taps at 0.95 s and 1.05 s bracket the lock of 1.0 s. The refused one is on a target copy,
    // yet it neither catches nor adds to the wrong taps.
    advanceTo(wrong + 0.95);
    tapLetter(game, 0);
    EXPECT_EQ(game->caughtCount(), 0);
    EXPECT_EQ(game->wrongTapCount(), 1);
    advanceTo(wrong + 1.05);
    tapLetter(game, 1);
    EXPECT_EQ(game->caughtCount(), 1);
    // Still inside the lock: a catch with a walk holds it for more than 1.2 s, one on the spot for
    // 1.3 s.
    driver.advance(1.0);
    int before = soundsStarted();
    tapLetter(game, 0);
    tapLetter(game, 5);
    EXPECT_EQ(game->caughtCount(), 1);
    EXPECT_EQ(game->wrongTapCount(), 1);
    EXPECT_EQ(soundsStarted(), before);
}

TEST_F(Phase3Test, ACaughtCopyTappedAtItsDropPointIsAWrongTap) {
    Phase3* game = showField(2);
    tapLetter(game, 0);
    while (game->isTapLocked())
        driver.step();
    ASSERT_FALSE(game->letterSprite(0)->isVisible());
    driver.sounds().clear();
    // The hidden sprite keeps the position where its fall ended, so the tap is aimed there and not
    // at the place where it used to hang.
    tapAt(game, game->letterSprite(0)->getPosition());
    EXPECT_EQ(game->caughtCount(), 1);
    EXPECT_EQ(game->wrongTapCount(), 1);
    EXPECT_EQ(corrections(), 1);
    EXPECT_EQ(timesPlayed("alphabet tap.mp3"), 0);
}

TEST_F(Phase3Test, AStreakOfWrongTapsLightsATargetCopyAndNamesTheLetterOnEveryThird) {
    Phase3* game = showField(2);
    // A wrong tap on a 'c'; whether copy `watched` lit up and the letter was named again.
    auto wrongTap = [&](int watched) {
        tapLetter(game, 6);
        double at = driver.time();
        // The light is read 0.5 s after the tap, while it is on, and the naming at 1.25 s, when a
        // repeat would have begun. The call ends only after the lock, so the next wrong tap is
        // accepted.
        driver.advance(0.5);
        bool lit = game->letterSprite(watched)->getFileName() == game->highlightPicture(watched);
        advanceTo(at + 1.25);
        bool named = lastStart("a.mp3") > at;
        advanceTo(at + Phase3::kWrongTapLock + 0.3);
        return std::make_pair(lit, named);
    };
    struct Tap {
        int count, streak;
        bool lit, named;
    };
    // The light depends on the streak and is on from the third wrong tap in a row. The naming also
    // looks at the total: the fourth and fifth taps light the copy without a word.
    const Tap streak[] = {{1, 1, false, false},
                          {2, 2, false, false},
                          {3, 3, true, true},
                          {4, 4, true, false},
                          {5, 5, true, false}};
    for (const Tap& tap : streak) {
        SCOPED_TRACE(tap.count);
        auto [lit, named] = wrongTap(0);
        EXPECT_EQ(game->wrongTapCount(), tap.count);
        EXPECT_EQ(game->wrongStreak(), tap.streak);
        EXPECT_EQ(lit, tap.lit);
        EXPECT_EQ(named, tap.named);
    }
    driver.advance(1.0);
    EXPECT_EQ(game->letterSprite(0)->getFileName(), game->normalPicture(0)) << "the light lasts 1.0 s";

    // A catch ends the streak: the sixth wrong tap of the showing, first of a new streak, says nothing;
    // the light then goes to the first copy still hanging.
    tapLetter(game, 0);
    // For a catch with a walk the praise comes at t + 1.3 s and the lock ends at t + 1.2 s, so the
    // next tap is accepted at once.
    finishCatch();
    // The two counts now run apart. The sixth tap is a multiple of three but first in its streak,
    // so it does nothing; the eighth is third in its streak and only lights; the ninth meets both
    // conditions.
    const Tap afterCatch[] = {
        {6, 1, false, false}, {7, 2, false, false}, {8, 3, true, false}, {9, 4, true, true}};
    for (const Tap& tap : afterCatch) {
        SCOPED_TRACE(tap.count);
        auto [lit, named] = wrongTap(1);
        EXPECT_EQ(game->wrongTapCount(), tap.count);
        EXPECT_EQ(game->wrongStreak(), tap.streak);
        EXPECT_EQ(lit, tap.lit);
        EXPECT_EQ(named, tap.named);
    }
}

TEST_F(Phase3Test, InGuidedPlayEveryWrongTapNamesTheLetterAgainOnce) {
    Guided_Play = true;
    Phase3* game = showField(2);
    for (int tap = 1; tap <= 4; ++tap) {
        SCOPED_TRACE(tap);
        // Counted before each tap, so that a naming which came twice would show on the third,
        // where the ordinary rule would name the letter as well.
        const int named = timesPlayed("a.mp3");
        const double at = driver.time();
        tapLetter(game, 6);
        advanceTo(at + Phase3::kWrongTapLock + 0.3);
        EXPECT_AT(lastStart("a.mp3"), at + Phase3::kRepeatNameDelay); // after the correction
        EXPECT_EQ(timesPlayed("a.mp3"), named + 1) << "once, also on the third";
    }
}

TEST_F(Phase3Test, TheFirstShowingNamesTheLetterAfterThePopupAndBlinksTheHintOnTheFirstCopy) {
    Phs3_View_Counter = 0;
    driver.random().script(kTieField);
    Phase3* game = show<Phase3>(Phase3::createScene());
    ASSERT_NE(game->taskPopup(), nullptr);
    EXPECT_FALSE(game->levelButton()->isVisible());
    // She waits 800 units to the left of her place, at x = -610, until the popup is over.
    EXPECT_FLOAT_EQ(game->heroine()->getPositionX(), 190 - 800);
    advanceTo(2.1);
    EXPECT_EQ(timesPlayed("catch all these letters.mp3"), 1);
    EXPECT_EQ(timesPlayed("a.mp3"), 0);
    // The popup is not skipped here but runs to its own end; the 30 s keep the loop finite.
    while (game->taskPopup() && driver.time() < 30)
        driver.step();
    double named = lastStart("a.mp3");
    ASSERT_GT(named, 12.67);
    EXPECT_FALSE(Is_Char_Popup);
    EXPECT_TRUE(game->levelButton()->isVisible());
    // The letters wait until she has walked in.
    tapLetter(game, 0);
    // This tap catches nothing, yet it is a touch and so the 15 s of the reminder are counted from
    // it.
    double touched = driver.time();
    EXPECT_EQ(game->caughtCount(), 0);
    driver.advance(0.55);
    EXPECT_FLOAT_EQ(game->heroine()->getPositionX(), 190);
    EXPECT_FALSE(game->isTapLocked());
    eng::Vec2 first = game->letterSprite(0)->getPosition();
    EXPECT_EQ(game->hintLayer()->hand()->getPosition(), first + eng::Vec2(40, -30));
    EXPECT_GT(game->hintLayer()->hand()->getNumberOfRunningActions(), 0u);
    // The idle reminder names the letter again 15 s after the last touch.
    advanceTo(touched + 15.1);
    EXPECT_NEAR(lastStart("a.mp3"), touched + 15, 0.05);
    // Once after the popup and once as the reminder.
    EXPECT_EQ(timesPlayed("a.mp3"), 2);
}

TEST_F(Phase3Test, TheFirstTwoShowingsGiveWayToANewFieldAndTheThirdEndsWithTheBurstAndThePulse) {
    Phase3* game = showField(1);
    for (int showing = 2; showing <= 3; ++showing) {
        SCOPED_TRACE(showing);
        catchAll(game);
        double praised = finishCatch();
        ASSERT_GT(praised, 0);
        // The change of field is due 0.8 s after the praise, so at 0.75 s the old layer must still
        // run. The fade then takes 0.5 s, and the next check allows 0.1 s more.
        advanceTo(praised + 0.75);
        EXPECT_EQ(runningLayer<Phase3>(), game);
        advanceTo(praised + 0.8 + 0.5 + 0.1);
        Phase3* next = runningLayer<Phase3>();
        ASSERT_NE(next, nullptr);
        ASSERT_NE(next, game);
        EXPECT_EQ(Phs3_View_Counter, showing);
        EXPECT_EQ(next->taskPopup(), nullptr);
        EXPECT_TRUE(next->levelButton()->isVisible());
        double opened = praised + 0.8; // the new field runs from the start of the fade
        advanceTo(opened + 1.1);
        EXPECT_AT(lastStart("Great!! catch some more letters.mp3"), opened + 1.0);
        while (next->isTapLocked())
            driver.step();
        // The later fields are not scripted, so the letter to listen for is asked of the layer.
        EXPECT_GE(lastStart(next->targetLetter() + ".mp3"),
                  opened + 1.0 + Phase3::kLaterOpeningSeconds - 0.1);
        // Drops the praise and the names heard so far, so that the next round cannot take them for
        // its own.
        driver.sounds().clear();
        game = next;
    }

    // The third field: praise, then the burst and the closing voice 0.5 s later, the pulse after 4.4 s.
    catchAll(game);
    double praised = finishCatch();
    EXPECT_FALSE(game->isTouchEnabled());
    advanceTo(praised + 0.55);
    EXPECT_AT(lastStart("Now Zuzu has all the letters.mp3"), praised + 0.5);
    EXPECT_AT(lastStart("particle.mp3"), praised + 0.5);
    EXPECT_EQ(game->heroine()->getCurrentAnimationName(0), "End");
    // The pulse is due at 0.5 + 4.4 = 4.9 s after the praise; 4.85 s and 5.0 s lie on either side.
    // Touch comes back within the same span.
    advanceTo(praised + 4.85);
    EXPECT_FALSE(game->isTouchEnabled());
    EXPECT_EQ(game->levelButton()->getActionByTag(kScaleInOutEffectTag), nullptr);
    advanceTo(praised + 5.0);
    EXPECT_TRUE(game->isTouchEnabled());
    EXPECT_NE(game->levelButton()->getActionByTag(kScaleInOutEffectTag), nullptr);
    // Far more than the 0.8 s after which the first two fields gave way.
    driver.advance(3);
    EXPECT_EQ(runningLayer<Phase3>(), game) << "the last field stays until the child leaves";
}

// ---- autoplay (on the real pack; it saves a frame of a field in play and one of the heroine on her
// way, under <build>/screenshots/)
// -----------------------------------------------------------------------------------

using testing::screenshotPath;

// With the default pack the animation lengths are not those set above, so this test checks counts
// and outcomes instead of exact times.
class Phase3AutoplayTest : public ::testing::Test, public testing::SceneDriver {
  protected:
    Phase3AutoplayTest() : SceneDriver(testing::ScenePack::Default) {}
};

TEST_F(Phase3AutoplayTest, TheAutoplayCatchesEveryCopyOfThreeFieldsAndLeavesThroughThePausePopup) {
    Phs3_View_Counter = 0;
    show<Phase3>(Phase3::createScene());
    testing::DriverHands hands(driver, /*mistakes*/ true, 3);
    std::set<int> fields; // by the showing counter: the number of the field that runs
    int wrongTaps = 0, lit = 0;
    bool fieldShot = false, walkShot = false;
    // Ends as soon as the board runs; the 600 s stop an autoplay that gets stuck.
    while (!runningLayer<LevelScreen>() && driver.time() < 600) {
        driver.advance(0.25);
        if (Phase3* game = runningLayer<Phase3>()) {
            fields.insert(Phs3_View_Counter);
            // The count belongs to one field and starts again with the next, so the highest value
            // seen is kept.
            wrongTaps = std::max(wrongTaps, game->wrongTapCount());
            // Adds up sightings, not separate lights: one that lasts 1.0 s is seen in about four
            // rounds of 0.25 s. Only a total above zero means something.
            for (int j = 0; j < game->letterCount(); ++j)
                lit += game->letterSprite(j)->getFileName() == game->highlightPicture(j);
            // The flag takes the result of the capture, so a failed one is tried again while the
            // condition holds.
            if (!fieldShot && game->caughtCount() == 2 && !game->isTapLocked())
                fieldShot = driver.captureFrame(screenshotPath("letters_field.png"));
            if (!walkShot && game->heroine()->getCurrentAnimationName(0) == "Walk2")
                walkShot = driver.captureFrame(screenshotPath("letters_walk.png"));
        }
        // Moves are made only while input is delivered and no transition runs. Asking for any
        // GameLayer lets the same loop carry on when a screen other than the field is running.
        if (deliveryEnabled() && !driver.director().isInTransition())
            if (auto* screen = runningLayer<GameLayer>())
                screen->autoplayMove(hands);
    }
    ASSERT_NE(runningLayer<LevelScreen>(), nullptr) << "at " << driver.time();
    EXPECT_EQ(fields, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(Phs3_View_Counter, 3);
    EXPECT_EQ(timesPlayed("Now Zuzu has all the letters.mp3"), 1);
    EXPECT_GT(wrongTaps, 0);
    EXPECT_GT(lit, 0) << "a streak of wrong taps lit a copy";
    EXPECT_TRUE(fieldShot);
    EXPECT_TRUE(walkShot);
}

} // namespace
} // namespace game
