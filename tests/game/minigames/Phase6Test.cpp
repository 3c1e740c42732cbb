/*
 * Plays an object-finding garden with simulated taps and a stepped clock, scripting the shuffle
 * where a test must know which object is asked. openGarden brings the scene past its popup to the
 * first instruction; the tests then tap objects and compare counters, sounds and node states at
 * times measured from the tap. Running actions on the background mark the lock on taps, so
 * waitForTheGarden comes before a tap that is meant to count. A second fixture compares rendered
 * frames to check how much of each hidden object shows.
 */
#include "game/minigames/Phase6.h"

#include "game/board/LevelScreen.h"
#include "game/common/SceneDriver.h"
#include "game/common/SceneHelpers.h"
#include "game/minigames/CharacterPopup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace game {
namespace {

using testing::kEndSeconds;

// Random numbers that make the shuffle keep the ask order 1, 2, … 8, or turn it round to 8, 7, … 1.
const std::vector<uint32_t> kAskInOrder = {7, 6, 5, 4, 3, 2, 1};
// The shuffle runs from the last index down, and a draw equal to the index leaves a value in
// place, as in 7, 6, 5, … above. Here the draws 0, 1, 2, 3 swap the ends inwards: 8, 2, 3, 4, 5,
// 6, 7, 1, then 8, 7, 3, 4, 5, 6, 2, 1 and so on. The last 3, 2, 1 change nothing.
const std::vector<uint32_t> kAskBackwards = {0, 1, 2, 3, 3, 2, 1};

// The names are compared letter by letter with those of the played sounds, so their spelling has
// to stay as it is. Counting over the whole set keeps the tests independent of which voice is
// chosen.
const std::set<std::string> kCorrections = {"incorrect.mp3",
                                            "no no.mp3",
                                            "Please tap on the correct thing.mp3",
                                            "oh you newed to try again.mp3",
                                            "thats wrong.mp3",
                                            "uh uyh not that one.mp3"};
const std::set<std::string> kPraises = {
    "Great!! You have found it.mp3", "good job.mp3",        "perfect.mp3", "welldone.mp3",
    "Great!! Move ahead.mp3",        "you doing great.mp3", "great.mp3"};

class Phase6Test : public ::testing::Test, public testing::SceneDriver {
  protected:
    explicit Phase6Test(testing::ScenePack pack = testing::ScenePack::Temporary) : SceneDriver(pack) {}

    // The garden with its objects hidden and the popup skipped (as soon as it can be, while the
    // objects still fly) and gone; the first instruction has just begun. `order`: the random numbers
    // of the shuffle.
    Phase6* openGarden(const std::vector<uint32_t>& order = kAskInOrder) {
        driver.sounds().clear();
        driver.random().script(order);
        Phase6* game = show<Phase6>(Phase6::createScene());
        advanceTo(driver.time() + 2.2);
        // The skip tap starts the first instruction, so this is the time its lock is measured
        // from. It is taken before the tap because the wait for the popup to leave comes after it.
        instructionStart = driver.time();
        tapOn(game->taskPopup()->skipButton());
        driver.advance(0.2 + kEndSeconds + CharacterPopup::kEndExtraSeconds + 0.1);
        return game;
    }
    // Until the background rests: the instruction or the tap lock is over.
    void waitForTheGarden(Phase6* game) {
        // Resting alone isn't enough. Between the end of the find sound and the next instruction
        // the background is still for a moment, and a tap there would count before the object is
        // named; isInstructionDue covers that moment.
        while (game->background()->getNumberOfRunningActions() > 0 || game->isInstructionDue())
            driver.step();
    }
    void tapObject(Phase6* game, int k) {
        waitForTheGarden(game);
        tapOn(game->object(k));
    }
    // Some object other than the asked one.
    static int wrongObject(Phase6* game) { return game->askedObject() == 1 ? 2 : 1; }
    int correctionsPlayed() {
        int played = 0;
        for (const std::string& voice : kCorrections)
            played += timesPlayed(voice);
        return played;
    }
    // Counts the corrections still sounding, where correctionsPlayed counts those ever started.
    // Together they show that a new voice stops the one before it.
    int activeCorrections() {
        std::vector<std::string> active = activeEffects();
        return static_cast<int>(std::count_if(active.begin(), active.end(),
                                              [](const std::string& f) { return kCorrections.count(f); }));
    }

    double instructionStart = 0;
};

TEST_F(Phase6Test, TheObjectsGatherAndThenFlyToTheHidingPlacesOfTheAskOrderBehindTheBushes) {
    driver.random().script(kAskBackwards);
    Phase6* game = show<Phase6>(Phase6::createScene());
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(Is_Char_Popup);
    EXPECT_EQ(Which_Level, 5);
    // With the order turned round, entry k of the order and the hiding place of object k are both
    // 9 - k: object 8 is asked first and hides at place 1.
    for (int k = 1; k <= Phase6::kObjectCount; ++k) {
        EXPECT_EQ(game->askOrderEntry(k), 9 - k);
        EXPECT_EQ(game->object(k)->getPosition(), Phase6::startPlace(k));
        EXPECT_EQ(game->object(k)->getLocalZOrder(), Phase6::kGatheredZ);
    }
    advanceTo(2.2);
    EXPECT_NE(game->object(1)->getPosition(), Phase6::startPlace(1)) << "on its way";
    EXPECT_EQ(game->object(1)->getLocalZOrder(), Phase6::kGatheredZ) << "in front while it flies";
    advanceTo(2.6);
    for (int k = 1; k <= Phase6::kObjectCount; ++k) {
        EXPECT_EQ(game->object(k)->getPosition(), Phase6::hidingPlace(9 - k));
        EXPECT_EQ(game->object(k)->getLocalZOrder(), Phase6::kHiddenZ);
    }
}

TEST_F(Phase6Test, AfterThePopupTheInstructionLocksTheGardenThenAFindFadesTheObjectAndAsksTheNext) {
    Phase6* game = openGarden();
    ASSERT_FALSE(Is_Char_Popup);
    ASSERT_EQ(game->askedObject(), 1);
    EXPECT_AT(lastStart("spot rectangle shape and light blue.mp3"), instructionStart);
    eng::Vec2 hand = game->hintLayer()->hand()->getPosition();
    EXPECT_EQ(hand, Phase6::hidingPlace(1) + eng::Vec2(40, -10)) << "where the object comes to rest";

    tapOn(game->object(1));
    EXPECT_EQ(game->foundCount(), 0) << "the voice is still speaking";
    EXPECT_EQ(timesPlayed("right object tap.mp3"), 0);

    advanceTo(instructionStart + Phase6::instructionSeconds(1) + 3 * testing::kFrame);
    driver.sounds().clear();
    double found = driver.time();
    tapOn(game->object(1));
    EXPECT_EQ(game->foundCount(), 1);
    EXPECT_EQ(game->askedObject(), 2);
    EXPECT_EQ(timesPlayed("right object tap.mp3"), 1);
    int praised = 0;
    for (const std::string& voice : kPraises)
        praised += timesPlayed(voice);
    EXPECT_EQ(praised, 1);
    EXPECT_NE(game->hintLayer()->hand()->getPosition(), hand) << "the hint is hidden";

    // The fade starts 0.5 s after the find and is half done at 1.0 s, where 255 / 2 gives about
    // 128. It is over before the next instruction at 2.0 s. The tap at 1.5 s falls within the find
    // sound, so it is neither a find nor a mistake.
    advanceTo(found + 1.0);
    EXPECT_NEAR(game->object(1)->getOpacity(), 128, 20) << "fading since 0.5 s after the find";
    advanceTo(found + 1.5);
    tapOn(game->object(3));
    EXPECT_EQ(timesPlayed("wrong object tap.mp3"), 0) << "no tap while the find sound plays";
    EXPECT_AT(lastStart("object find.mp3"), found + 1.0);
    EXPECT_AT(lastStart("particle 1.mp3"), found + 0.8);
    advanceTo(found + 2.1);
    EXPECT_AT(lastStart("spot the object hexagon shape and blue.mp3"), found + 2.0);
    EXPECT_EQ(game->object(1)->getOpacity(), 0);
    EXPECT_GT(game->background()->getNumberOfRunningActions(), 0u) << "the next instruction locks again";
}

// Guided play: the hand shows every asked object, not only the first, and a child left alone hears
// the asked object again 15 s after the last touch, with the hand on it.
TEST_F(Phase6Test, InGuidedPlayTheHandShowsEveryAskedObjectAndTheIdleChildIsAskedAgain) {
    Guided_Play = true;
    Phase6* game = openGarden();
    waitForTheGarden(game);
    tapObject(game, 1);
    const double touched = driver.time();
    advanceTo(touched + Phase6::kNextInstructionSeconds + 0.1);
    ASSERT_EQ(game->askedObject(), 2);
    EXPECT_EQ(game->hintLayer()->hand()->getPosition(), Phase6::hidingPlace(2) + eng::Vec2(40, -10));

    // The hint is cleared first, so the hand seen at the end must have been put there by the
    // reminder.
    game->hintLayer()->HideHint();
    const char* asked = Phase6::instructionVoice(2);
    const int said = timesPlayed(asked);
    advanceTo(touched + 14.5);
    EXPECT_EQ(timesPlayed(asked), said);
    advanceTo(touched + 15.5);
    EXPECT_EQ(timesPlayed(asked), said + 1);
    EXPECT_EQ(game->hintLayer()->hand()->getPosition(), Phase6::hidingPlace(2) + eng::Vec2(40, -10));
}

TEST_F(Phase6Test, AFindInTheMomentBeforeTheNextInstructionIsTakenAndTheOneAfterIsAskedOnce) {
    Phase6* game = openGarden();
    waitForTheGarden(game);
    double first = driver.time();
    tapOn(game->object(1));
    // The find sound ends 1.94 s after the find, the next instruction comes at 2.0 s.
    advanceTo(first + 1.96);
    // tapOn is used directly, because tapObject would wait until the instruction is no longer due.
    // Taking object 2 at about 1.96 s drops its instruction, and the next one is timed from this
    // second find.
    ASSERT_EQ(game->background()->getNumberOfRunningActions(), 0u);
    double second = driver.time();
    tapOn(game->object(2));
    EXPECT_EQ(game->foundCount(), 2);
    advanceTo(second + 2.1);
    EXPECT_EQ(timesPlayed(Phase6::instructionVoice(2)), 0);
    EXPECT_EQ(timesPlayed(Phase6::instructionVoice(3)), 1);
    EXPECT_AT(lastStart(Phase6::instructionVoice(3)), second + 2.0);
}

TEST_F(Phase6Test, EveryThirdWrongTapSinceTheLastFindRepeatsTheInstructionWhichTakesTaps) {
    Phase6* game = openGarden();
    // Two wrong taps, a find, then three wrong taps: only the sixth tap repeats the instruction.
    for (int wrong = 1; wrong <= 2; ++wrong) {
        tapObject(game, wrongObject(game));
        EXPECT_EQ(game->wrongTapCount(), wrong);
        EXPECT_EQ(correctionsPlayed(), wrong);
        EXPECT_EQ(activeCorrections(), 1) << "the previous correction voice was stopped";
    }
    tapObject(game, game->askedObject());
    ASSERT_EQ(game->foundCount(), 1);
    EXPECT_EQ(game->wrongTapCount(), 0);

    // The find has set the count back to zero, so these two wrong taps bring it to 2 and still get
    // a correction each. The next one makes 3, and the instruction is spoken in place of a fifth
    // correction.
    const char* asked = Phase6::instructionVoice(game->askedObject());
    for (int wrong = 1; wrong <= 2; ++wrong) {
        tapObject(game, wrongObject(game));
        EXPECT_EQ(correctionsPlayed(), 2 + wrong);
        EXPECT_EQ(activeCorrections(), 1);
    }
    EXPECT_EQ(timesPlayed(asked), 1) << "only the instruction itself so far";
    waitForTheGarden(game);
    double replayed = driver.time();
    tapOn(game->object(wrongObject(game)));
    EXPECT_EQ(game->wrongTapCount(), 3);
    EXPECT_EQ(correctionsPlayed(), 4) << "the instruction instead of a correction";
    EXPECT_EQ(timesPlayed(asked), 2);

    // The replay is no lock: once the wrong tap's 0.5 s are over the asked object is taken.
    advanceTo(replayed + Phase6::kWrongTapLockSeconds + 2 * testing::kFrame);
    EXPECT_EQ(game->background()->getNumberOfRunningActions(), 0u);
    int askedNow = game->askedObject();
    tapOn(game->object(askedNow));
    EXPECT_EQ(game->foundCount(), 2);
    std::vector<std::string> active = activeEffects();
    EXPECT_EQ(std::count(active.begin(), active.end(), asked), 0) << "the find stops the replay";
}

TEST_F(Phase6Test, AWrongTapWobblesTheObjectAndRestsTheGardenForHalfASecond) {
    struct Case {
        const char* what;
        bool onAFoundObject; // where a found object lay (faded, still in its place), or another one
    };
    for (Case c : {Case{"another object", false}, Case{"where a found object lay", true}}) {
        SCOPED_TRACE(c.what);
        Phase6* game = openGarden();
        int target = 2;
        if (c.onAFoundObject) {
            tapObject(game, 1);
            ASSERT_EQ(game->foundCount(), 1);
            target = 1;
            // Two seconds let the object fade out fully. It keeps its place and still receives
            // taps, so touching that spot counts as a wrong tap.
            advanceTo(driver.time() + 2.0);
            ASSERT_EQ(game->object(1)->getOpacity(), 0);
        }
        waitForTheGarden(game);
        double tapped = driver.time();
        tapOn(game->object(target));
        EXPECT_EQ(timesPlayed("wrong object tap.mp3"), 1);
        EXPECT_EQ(game->wrongTapCount(), 1);
        EXPECT_EQ(game->foundCount(), c.onAFoundObject ? 1 : 0);

        // The wobble swings to about -10 at 0.1 s and 10 at 0.3 s and is back at 0 by 0.55 s. A
        // tap on the asked object at 0.3 s is ignored, and the same tap after the rest is a find.
        advanceTo(tapped + 0.1);
        EXPECT_NEAR(game->object(target)->getRotation(), -10, 4);
        advanceTo(tapped + 0.3);
        EXPECT_NEAR(game->object(target)->getRotation(), 10, 4);
        tapOn(game->object(game->askedObject()));
        EXPECT_EQ(game->foundCount(), c.onAFoundObject ? 1 : 0) << "the garden rests for 0.5 s";
        advanceTo(tapped + 0.55);
        EXPECT_FLOAT_EQ(game->object(target)->getRotation(), 0);
        tapOn(game->object(game->askedObject()));
        EXPECT_EQ(game->foundCount(), c.onAFoundObject ? 2 : 1);
    }
}

TEST_F(Phase6Test, OnlyTheFirstObjectUnderTheFingerIsJudged) {
    struct Case {
        const char* what;
        const std::vector<uint32_t>& order;
        int laidOver; // this object is moved over the asked one
        bool found;
    };
    const Case cases[] = {
        {"a later object over the asked one", kAskInOrder, 5, true},
        {"an earlier object over the asked one", kAskBackwards, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Phase6* game = openGarden(c.order);
        waitForTheGarden(game);
        int asked = game->askedObject();
        // The tap now lies in both objects, and the lower number is judged. In order, object 1 is
        // asked and comes before 5, so it is found. Backwards, object 8 is asked, but 5 comes
        // first and makes the tap a mistake.
        game->object(c.laidOver)->setPosition(game->object(asked)->getPosition());
        tapOn(game->object(asked));
        EXPECT_EQ(game->foundCount(), c.found ? 1 : 0);
        EXPECT_EQ(game->wrongTapCount(), c.found ? 0 : 1);
        EXPECT_EQ(game->object(asked)->getRotation(), 0) << "the asked object is not judged wrong";
    }
}

TEST_F(Phase6Test, TheEighthFindEndsWithTheBurstTheClosingVoiceAndThePulsingLevelButton) {
    Phase6* game = openGarden();
    for (int k = 1; k < Phase6::kObjectCount; ++k)
        tapObject(game, k);
    ASSERT_EQ(game->foundCount(), 7);
    EXPECT_EQ(game->levelButton()->getActionByTag(kScaleInOutEffectTag), nullptr);
    waitForTheGarden(game);
    double last = driver.time();
    tapOn(game->object(8));
    EXPECT_EQ(game->foundCount(), 8);
    EXPECT_EQ(game->askedObject(), 0);
    EXPECT_FALSE(deliveryEnabled());

    advanceTo(last + 1.6);
    EXPECT_AT(lastStart("Great, we have all the things.mp3"), last + 1.5);
    EXPECT_AT(lastStart("particle.mp3"), last + 1.5);
    // Touches stay locked until about 4.9 s after the last find, and the level button starts to
    // pulse when they return.
    advanceTo(last + 4.85);
    EXPECT_FALSE(deliveryEnabled());
    EXPECT_EQ(game->levelButton()->getActionByTag(kScaleInOutEffectTag), nullptr);
    advanceTo(last + 4.95);
    EXPECT_TRUE(deliveryEnabled());
    EXPECT_NE(game->levelButton()->getActionByTag(kScaleInOutEffectTag), nullptr);
    for (int k = 1; k <= Phase6::kObjectCount; ++k)
        EXPECT_EQ(timesPlayed(Phase6::instructionVoice(k)), 1) << "no instruction after the last find";

    tapOn(game->object(3));
    EXPECT_EQ(timesPlayed("wrong object tap.mp3"), 0) << "nothing is asked any more";
    driver.advance(3);
    EXPECT_EQ(runningLayer<Phase6>(), game) << "the garden stays until the child leaves";
}

TEST_F(Phase6Test, TheAutoplayFindsAllEightByTapsAndGoesBackToTheBoard) {
    driver.random().script(kAskBackwards);
    ASSERT_NE(show<Phase6>(Phase6::createScene()), nullptr);
    testing::DriverHands hands(driver, /*mistakes*/ true);
    int wrongTaps = 0;
    int replays = 0;
    int lastWrongCount = 0;
    int found = 0;
    while (!runningLayer<LevelScreen>() && driver.time() < 240) {
        driver.advance(0.25);
        Phase6* running = runningLayer<Phase6>();
        if (running)
            found = running->foundCount();
        // The count is polled, so a rise is a wrong tap and a multiple of three above zero is a
        // replay. Counts of 1, 2, 3 add three wrong taps and one replay; the fall to 0 at a find
        // adds neither.
        if (running && running->wrongTapCount() != lastWrongCount) {
            wrongTaps += running->wrongTapCount() > lastWrongCount;
            replays += running->wrongTapCount() > 0 && running->wrongTapCount() % 3 == 0;
            lastWrongCount = running->wrongTapCount();
        }
        if (deliveryEnabled() && !driver.director().isInTransition())
            if (auto* layer = runningLayer<GameLayer>())
                layer->autoplayMove(hands);
    }
    EXPECT_NE(runningLayer<LevelScreen>(), nullptr) << "back on the board";
    EXPECT_EQ(found, 8);
    EXPECT_GT(wrongTaps, 0) << "a child errs now and then";
    EXPECT_GT(replays, 0) << "once a game until the voice names the object again";
    EXPECT_EQ(timesPlayed("Great, we have all the things.mp3"), 1);
}

} // namespace
} // namespace game

namespace game {
namespace {

// With the real pack: what a child sees of the garden.
class Phase6PackTest : public ::testing::Test, public testing::SceneDriver {
  protected:
    Phase6PackTest() : SceneDriver(testing::ScenePack::Default) {}

    void capture(const char* name) {
        if (const char* folder = std::getenv("LV_SCREENSHOT_DIR"))
            driver.captureFrame(std::string(folder) + "/" + name);
    }
    // The pixels of `frame` and `other` that differ inside a node's box on screen, and the box's area.
    std::pair<int, int> differenceInside(const eng::Node* node, const std::vector<uint8_t>& frame,
                                         const std::vector<uint8_t>& other) {
        eng::Rect box = node->getBoundingBox();
        // The bounding box is in the parent's space, so the parent converts its corners. The
        // result is used directly as pixel positions, and the loops clip it to the frame.
        eng::Vec2 low = node->getParent()->convertToWorldSpace({box.minX(), box.minY()});
        eng::Vec2 high = node->getParent()->convertToWorldSpace({box.maxX(), box.maxY()});
        int width = driver.frameWidth(), height = driver.frameHeight();
        int differing = 0, area = 0;
        for (int y = std::max(0, int(low.y)); y < std::min(height, int(high.y)); ++y)
            for (int x = std::max(0, int(low.x)); x < std::min(width, int(high.x)); ++x) {
                // Rows are stored from the top while y counts from the bottom, with four bytes per
                // pixel. In a frame of 100 by 50, x = 3 and y = 0 give 4 * (49 * 100 + 3) = 19612.
                size_t at = 4 * (size_t(height - 1 - y) * width + x);
                ++area;
                // The first three channel differences are added and the fourth byte is left out.
                // Differences of 10, 10 and 10 make 30 and don't count; 11, 10 and 10 do.
                differing += std::abs(frame[at] - other[at]) + std::abs(frame[at + 1] - other[at + 1]) +
                                 std::abs(frame[at + 2] - other[at + 2]) >
                             30;
            }
        return {differing, area};
    }
};

TEST_F(Phase6PackTest, EveryHiddenObjectStillPeeksOutFromBehindTheBushes) {
    Phase6* game = show<Phase6>(Phase6::createScene());
    advanceTo(1.9);
    capture("phase6-gathered.png");
    advanceTo(2.6);
    tapOn(game->taskPopup()->skipButton());
    while (game->taskPopup() && driver.time() < 10)
        driver.step();
    ASSERT_EQ(game->taskPopup(), nullptr);
    // The hand stands near the first asked object and could cover part of it, so it is hidden
    // before the reference frame is read.
    game->hintLayer()->HideHint();
    capture("phase6-hidden.png");

    std::vector<uint8_t> garden = driver.readFrame();
    for (int k = 1; k <= Phase6::kObjectCount; ++k) {
        SCOPED_TRACE("object " + std::to_string(k));
        eng::Sprite* shape = game->object(k);
        // No step runs between the two frames, so the object's visibility is the one thing that
        // changes, and the differing pixels are the part of it that shows. It is made visible
        // again before the next object is compared with the same reference.
        shape->setVisible(false);
        auto [differing, area] = differenceInside(shape, garden, driver.readFrame());
        shape->setVisible(true);
        // More than a fifth of the box has to differ: for an area of 1000 pixels, at least 201.
        EXPECT_GT(differing, area / 5) << "too little of it shows";
    }
}

} // namespace
} // namespace game
