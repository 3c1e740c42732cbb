/*
 * Plays the hidden-pairs minigame through simulated taps on a clock the tests move by hand, and
 * checks picks, judging, timings, sounds and scene changes. The tests share one path: the showing
 * counter and the scripted random value are set, the scene is shown, time runs past the start
 * lock, and then spots are tapped by way of their fronts. Spots 1 to 8 have one front, while 9 and
 * 10 have four, of which two move and take taps. Taps count only while input is enabled, so the
 * helpers let an opening end before the next tap. Later checks are absolute times reckoned from
 * the moment of the second tap. A second fixture uses the real pictures for overlap, cover,
 * autoplay and screen captures.
 */
#include "game/minigames/Phase7.h"

#include "game/board/LevelScreen.h"
#include "game/common/SceneDriver.h"
#include "game/common/SceneHelpers.h"
#include "game/minigames/CharacterPopup.h"
#include "game/screens/ExitPopUp.h"

#include "engine/render/ParticleSystem.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <set>
#include <utility>

namespace game {
namespace {

using testing::kEndSeconds;

// Fixture for the rules and timings. Its helpers speak of spots 1 to 10 and turn them into fronts
// 1 to 16, so the tests need the front numbers only where single fronts matter.
class Phase7Test : public ::testing::Test, public testing::SceneDriver {
  protected:
    // Showing n laid out as variant v, ready for picks: the first one's popup skipped and its peek
    // over, a later one past its start lock.
    Phase7* showShowing(int n, int v) {
        // The counter and the random value must both be set before the scene is created, because
        // creation reads them. The layout is the scripted value plus one, so v = 4 scripts 3.
        Phs7_View_Counter = n;
        driver.random().script({static_cast<uint32_t>(v - 1)});
        double start = driver.time();
        Phase7* game = show<Phase7>(Phase7::createScene());
        EXPECT_EQ(game->variant(), v);
        // Only showing 1 has the popup, and its peek starts when the popup is skipped, not at a
        // fixed time. The wait therefore runs from the skip: the open time, the move back and a
        // small margin.
        if (n == 1) {
            advanceTo(driver.time() + 2.1);
            tapOn(game->taskPopup()->skipButton());
            driver.advance(Phase7::kPeekOpenSeconds + Phase7::kPeekMoveSeconds + 0.1);
        }
        // The lock is measured from the moment before the scene was shown. The max keeps the
        // target from falling behind the clock when the popup and peek of showing 1 have taken
        // longer than the lock.
        advanceTo(std::max(driver.time(), start + Phase7::kStartLockSeconds + 0.05));
        driver.sounds().clear(); // the peek's sounds
        return game;
    }

    // Fronts 9 to 12 belong to spot 9 and 13 to 16 to spot 10, so those two spots are tapped by
    // their first moving front. For spots 1 to 8 the two numbers are equal.
    static int tapFrontOf(int spot) { return spot == 9 ? 9 : spot == 10 ? 13 : spot; }
    // A tap on the spot's front, at the current time.
    void tapSpot(Phase7* game, int spot) { tapOn(game->front(tapFrontOf(spot))); }
    // Both spots picked, the second once input is back; returns when the second was tapped.
    double pickPair(Phase7* game, int a, int b) {
        // Opening a spot turns input off, so a second tap without this wait would be lost. No time
        // passes after the second tap: the caller stands at the returned moment and can check what
        // happens at once.
        tapSpot(game, a);
        driver.advance(Phase7::kSpotMoveSeconds + 0.05);
        double second = driver.time();
        tapSpot(game, b);
        return second;
    }
    // The two spots that hide thing k.
    static std::pair<int, int> spotsOf(const Phase7* game, int k) {
        // Zero means not found yet, as spots count from 1. The scan goes upwards, so the lower
        // spot comes first: thing 1 of layout 1 gives (2, 6).
        std::pair<int, int> spots{0, 0};
        for (int spot = 1; spot <= Phase7::kSpots; ++spot)
            if (game->thingBehind(tapFrontOf(spot)) == k)
                (spots.first == 0 ? spots.first : spots.second) = spot;
        return spots;
    }
    // Finds the five pairs one after the other; returns when the fifth was judged.
    double findAllPairs(Phase7* game) {
        // The clock has already moved past the returned time by the judging lock and its margin,
        // so callers may only advance to later moments than that.
        double last = 0;
        for (int k = 1; k <= Phase7::kThings; ++k) {
            auto [a, b] = spotsOf(game, k);
            last = pickPair(game, a, b);
            driver.advance(Phase7::kJudgedLockSeconds + 0.05);
        }
        return last;
    }
    // Opacity is the mark of an opened spot, since two of the four fronts of a big spot never
    // move. It stays at the opened value while a wrong pair closes, and for good once a spot is
    // found.
    static bool isOpened(const Phase7* game, int spot) {
        for (int f : Phase7::frontsOfSpot(spot))
            if (game->front(f)->getOpacity() != Phase7::kOpenedOpacity)
                return false;
        return true;
    }
};

// Counts what the ten spots hide in a multiset, so a thing hidden once or three times fails as
// surely as one that is absent. Showing 2 is used because it has no popup.
TEST_F(Phase7Test, EveryLayoutHidesEachThingBehindTwoSpotsAndTheLowOnesBehindSpotTen) {
    for (int v = 1; v <= Phase7::kVariants; ++v) {
        SCOPED_TRACE("variant " + std::to_string(v));
        Phase7* game = showShowing(2, v);
        std::multiset<int> hidden;
        for (int spot = 1; spot <= Phase7::kSpots; ++spot) {
            int k = game->thingBehind(tapFrontOf(spot));
            EXPECT_NE(k, Phase7::kNoThing) << "spot " << spot;
            hidden.insert(k);
            if (spot >= 9) { // both moving fronts of a big spot find the same thing
                EXPECT_EQ(game->thingBehind(tapFrontOf(spot) + 1), k) << "spot " << spot;
            }
        }
        for (int k = 1; k <= Phase7::kThings; ++k) {
            EXPECT_EQ(hidden.count(k), 2u) << "thing " << k;
            for (int copy = 1; copy <= 2; ++copy) {
                eng::Sprite* thing = game->thing(k, copy);
                EXPECT_EQ(thing->getTag(), k);
                // A copy within 80 units of front 13 at rest is taken to lie behind spot 10. It
                // needs draw order 1 instead of 4 there, which makes the order depend on the place
                // and not on the thing.
                bool low = thing->getPosition().distance(Phase7::frontRestPosition(13)) < 80;
                EXPECT_EQ(thing->getLocalZOrder(), low ? 1 : 4) << "thing " << k << " copy " << copy;
            }
        }
    }
}

// Separates two reasons for a tap to fail: at 6.1 s the fronts are closed again, yet the tap must
// still do nothing, because the lock lasts longer than the peek.
TEST_F(Phase7Test, TheStartLockHoldsTapsWhileTheLaterShowingsPeek) {
    Phs7_View_Counter = 2;
    driver.random().script({0});
    Phase7* game = show<Phase7>(Phase7::createScene());
    EXPECT_EQ(game->taskPopup(), nullptr);
    EXPECT_TRUE(game->levelButton()->isVisible());
    eng::Vec2 rest = game->front(2)->getPosition();

    // The fronts start to move at 2.0 s, so the full offset can be read only after the move time
    // has passed as well.
    advanceTo(2.0 + Phase7::kPeekMoveSeconds + 0.05);
    EXPECT_EQ(game->front(2)->getPosition(), rest + eng::Vec2(150, 0)) << "the peek opens at 2.0 s";
    EXPECT_FLOAT_EQ(game->front(1)->getRotation(), -90);
    EXPECT_AT(lastStart("bush tap.mp3"), 2.0);
    EXPECT_AT(lastStart("stone tap.mp3"), 2.0);
    EXPECT_AT(lastStart("tree tap.mp3"), 2.0);
    EXPECT_EQ(game->front(11)->getPosition(), Phase7::frontRestPosition(11));

    advanceTo(6.1);
    EXPECT_EQ(game->front(2)->getPosition(), rest) << "closed again 3.0 s later, over 1.0 s";
    EXPECT_FLOAT_EQ(game->front(1)->getRotation(), 0);
    tapSpot(game, 2);
    EXPECT_TRUE(game->isFirstPickNext()) << "taps wait for 6.5 s";
    EXPECT_EQ(game->front(2)->getOpacity(), Phase7::kClosedOpacity);

    advanceTo(Phase7::kStartLockSeconds + 0.05);
    tapSpot(game, 2);
    EXPECT_FALSE(game->isFirstPickNext());
    EXPECT_TRUE(isOpened(game, 2));
    // One start comes from the peek and one from the accepted pick. The locked tap added none, and
    // the sounds are not cleared in between.
    EXPECT_EQ(timesPlayed("stone tap.mp3"), 2);
}

TEST_F(Phase7Test, TheFirstShowingPeeksWhenThePopupClosesAndThenPointsAtThingOne) {
    Phs7_View_Counter = 1;
    driver.random().script({0});
    Phase7* game = show<Phase7>(Phase7::createScene());
    ASSERT_NE(game->taskPopup(), nullptr);
    EXPECT_FALSE(game->levelButton()->isVisible());
    // 7.0 s is later than both the 2.0 s peek and the 6.5 s lock of the other showings, so silence
    // here shows that the peek waits for the popup and not for the clock.
    advanceTo(7.0);
    EXPECT_EQ(timesPlayed("bush tap.mp3"), 0) << "no peek while the heroine speaks";

    double skipped = driver.time();
    tapOn(game->taskPopup()->skipButton());
    driver.advance(0.05);
    EXPECT_TRUE(game->levelButton()->isVisible());
    EXPECT_AT(lastStart("tree tap.mp3"), skipped);
    // Waits until the popup has ended completely. The assertion on its flag then leaves the
    // running peek as the reason why the next tap is ignored.
    advanceTo(skipped + 0.2 + kEndSeconds + CharacterPopup::kEndExtraSeconds + 0.1);
    ASSERT_FALSE(Is_Char_Popup);
    tapSpot(game, 3);
    EXPECT_TRUE(game->isFirstPickNext()) << "a tap while the fronts peek waits";

    advanceTo(skipped + 4.05);
    // The hand is kept from before the pick, so that the same sprite can be checked again once the
    // pick has hidden it.
    eng::Sprite* hand = game->hintLayer()->hand();
    driver.advance(0.5);
    EXPECT_GT(hand->getOpacity(), 200) << "the hand blinks from 4.0 s on";
    EXPECT_EQ(hand->getPosition(), game->thing(1, 1)->getPosition() + eng::Vec2(20, -20));
    // Spot 3 hides thing 5 in this layout while the hand points at thing 1, so the hand goes away
    // after a pick of some other thing too.
    tapSpot(game, 3);
    EXPECT_FALSE(game->isFirstPickNext());
    driver.advance(1.0);
    EXPECT_EQ(hand->getOpacity(), 0) << "the first pick hides the hand";
}

TEST_F(Phase7Test, TapsOnOpenedOrFoundFrontsAndOnTheFrontsThatOnlyGoAlongDoNothing) {
    // Variant 1: spots 9 and 10 hide thing 3, spots 1 and 4 thing 2.
    Phase7* game = showShowing(2, 1);
    ASSERT_EQ(spotsOf(game, 3), std::make_pair(9, 10));
    ASSERT_EQ(spotsOf(game, 2), std::make_pair(1, 4));
    // Checks that a tap leaves no trace. The pick state must stay as given, input must stay on
    // because an accepted pick would turn it off, and the sound list, emptied just before the tap,
    // must stay empty.
    auto expectNothingFrom = [&](int front, bool firstPickNext) {
        SCOPED_TRACE("front " + std::to_string(front));
        driver.sounds().clear();
        tapOn(game->front(front));
        driver.advance(0.05);
        EXPECT_EQ(game->isFirstPickNext(), firstPickNext);
        EXPECT_TRUE(deliveryEnabled());
        EXPECT_TRUE(driver.sounds().events().empty());
    };
    for (int front : {11, 12, 15, 16})
        expectNothingFrom(front, true); // their spots closed and tappable by their other fronts

    pickPair(game, 9, 10);
    driver.advance(Phase7::kJudgedLockSeconds + 0.8);
    ASSERT_EQ(game->pairsFound(), 1);
    tapSpot(game, 1);
    // Without this wait input would still be off, and the taps below would fail for that reason
    // instead of because the fronts are opened or found.
    driver.advance(Phase7::kSpotMoveSeconds + 0.05);
    ASSERT_FALSE(game->isFirstPickNext());
    for (int front : {1, 9, 10, 13, 14})
        expectNothingFrom(front, false); // the opened front and the found ones
    EXPECT_EQ(game->pairsFound(), 1);

    // Spot 4 completes the pair begun with spot 1, which shows that the five ignored taps did not
    // disturb the pending first pick.
    tapSpot(game, 4);
    EXPECT_TRUE(game->isFirstPickNext());
    EXPECT_EQ(game->pairsFound(), 2);
}

// Follows a wrong pair along one time line from the second tap: voice and sound at 1.0 s, closing
// from 2.0 s, tappable again at 2.7 s. The pick state returns to the first pick at once, long
// before the spots close.
TEST_F(Phase7Test, AWrongPairClosesAtTwoSecondsAndCanBeTappedAgainAtTwoPointSeven) {
    // Variant 1: spot 2 hides thing 1, spot 3 thing 5.
    Phase7* game = showShowing(2, 1);
    eng::Vec2 rest2 = game->front(2)->getPosition(), rest3 = game->front(3)->getPosition();
    tapSpot(game, 2);
    EXPECT_FALSE(deliveryEnabled()) << "input rests while the spot opens";
    driver.advance(Phase7::kSpotMoveSeconds + 0.05);
    EXPECT_TRUE(deliveryEnabled());
    // Scripts the choice of the voice line, so that the file expected at 1.0 s is known. It has to
    // come before the second tap, which leads to that choice.
    driver.random().script({3});
    double second = driver.time();
    tapSpot(game, 3);
    EXPECT_TRUE(game->isFirstPickNext());
    EXPECT_EQ(game->pairsFound(), 0);

    advanceTo(second + 1.05);
    EXPECT_AT(lastStart("wrong object tap.mp3"), second + 1.0);
    EXPECT_AT(lastStart("oh you newed to try again.mp3"), second + 1.0);
    tapSpot(game, 5);
    // The single start belongs to spot 3, the second pick of the pair. A tap on spot 5 taken
    // during judging would have opened another spot.
    EXPECT_EQ(timesPlayed("tree tap.mp3"), 1) << "no pick while the pair is judged";

    advanceTo(second + 2.0 - 0.05);
    EXPECT_EQ(game->front(2)->getPosition(), rest2 + eng::Vec2(150, 0)) << "still open";
    EXPECT_EQ(game->front(3)->getPosition(), rest3 + eng::Vec2(70, -100));
    // Between the start of closing and the reopening time the front has moved, but its opacity
    // still says opened. That is why a tap on it is refused here although it is partly back.
    advanceTo(second + 2.35);
    EXPECT_LT(game->front(2)->getPosition().x, rest2.x + 150) << "closing from 2.0 s";
    EXPECT_TRUE(isOpened(game, 2));
    EXPECT_TRUE(isOpened(game, 3));
    tapSpot(game, 2);
    EXPECT_TRUE(game->isFirstPickNext()) << "not tappable while it closes";

    advanceTo(second + Phase7::kWrongReopenSeconds + 0.05);
    EXPECT_EQ(game->front(2)->getPosition(), rest2);
    EXPECT_EQ(game->front(3)->getPosition(), rest3);
    EXPECT_EQ(game->front(2)->getOpacity(), Phase7::kClosedOpacity);
    EXPECT_EQ(game->front(3)->getOpacity(), Phase7::kClosedOpacity);
    tapSpot(game, 2);
    EXPECT_FALSE(game->isFirstPickNext());
    EXPECT_EQ(timesPlayed("stone tap.mp3"), 2);
}

// Each row names a layout, a thing, the two spots in the order they are tapped, and their sounds.
// The rows mix the spot kinds, down to the two big spots together.
TEST_F(Phase7Test, APairCanBeMadeOfSpotsOfAnyKind) {
    const struct {
        int variant, thing, spotA, spotB;
        const char* soundA;
        const char* soundB;
    } pairs[] = {
        {1, 1, 6, 2, "bush tap.mp3", "stone tap.mp3"}, {4, 4, 6, 7, "bush tap.mp3", "tree tap.mp3"},
        {2, 4, 4, 8, "stone tap.mp3", "tree tap.mp3"}, {3, 1, 2, 9, "stone tap.mp3", "tree tap.mp3"},
        {1, 3, 9, 10, "tree tap.mp3", "tree tap.mp3"},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE("variant " + std::to_string(pair.variant) + ", thing " + std::to_string(pair.thing));
        // The game's globals outlive a scene, so each row starts from fresh state. Otherwise what
        // one row left behind could change the next.
        resetGameStateToProcessStart();
        driver.sounds().clear();
        Phase7* game = showShowing(2, pair.variant);
        std::pair<int, int> spots = spotsOf(game, pair.thing);
        // The lookup gives the lower spot first while the table gives the tapping order, as with 6
        // and 2 in the first row. Both orders are therefore accepted.
        ASSERT_TRUE(spots == std::make_pair(pair.spotA, pair.spotB) ||
                    spots == std::make_pair(pair.spotB, pair.spotA));

        double first = driver.time();
        tapSpot(game, pair.spotA);
        EXPECT_AT(lastStart(pair.soundA), first);
        driver.advance(Phase7::kSpotMoveSeconds + 0.05);
        // This value picks the praise that is expected at 1.5 s. It is scripted here, after the
        // layout has used its own value, so that the two cannot be mixed up.
        driver.random().script({2});
        double second = driver.time();
        tapSpot(game, pair.spotB);
        EXPECT_AT(lastStart(pair.soundB), second);
        // The pair is counted and both spots are marked as found at the moment of the second tap.
        // What follows on the time line is only display.
        EXPECT_EQ(game->pairsFound(), 1);
        EXPECT_TRUE(game->isSpotFound(pair.spotA));
        EXPECT_TRUE(game->isSpotFound(pair.spotB));

        eng::Sprite* copy1 = game->thing(pair.thing, 1);
        advanceTo(second + 1.1);
        EXPECT_NEAR(copy1->getScaleX(), 1.1f, 0.03f) << "the pair pulses at 1.0 s";
        EXPECT_EQ(game->front(Phase7::frontsOfSpot(pair.spotB).back())->getFileName(),
                  Phase7::plainPicture(pair.spotB))
            << "the fronts turn plain at 1.0 s";
        // Counted before the sparkles start at 1.5 s, so the check below rests on the increase of
        // two and not on how many particle systems the scene has anyway.
        int sparkles = countChildren<eng::ParticleSystem>(game);
        advanceTo(second + 1.55);
        EXPECT_AT(lastStart("object match particle.mp3"), second + 1.5);
        EXPECT_AT(lastStart("perfect.mp3"), second + 1.5);
        EXPECT_EQ(countChildren<eng::ParticleSystem>(game), sparkles + 2);
        advanceTo(second + 2.8);
        EXPECT_EQ(copy1->getOpacity(), 0) << "faded out by 2.2 s";
        EXPECT_EQ(game->front(tapFrontOf(pair.spotA))->getPosition(),
                  Phase7::frontRestPosition(tapFrontOf(pair.spotA)))
            << "closed again from 2.0 s";
        for (int spot : {pair.spotA, pair.spotB})
            EXPECT_TRUE(isOpened(game, spot)) << "found fronts never take a tap again";
        EXPECT_EQ(timesPlayed("wrong object tap.mp3"), 0);
    }
}

TEST_F(Phase7Test, TheFourFrontsOfSpotsNineAndTenOpenAndCloseAsOne) {
    // Variant 2: spot 9 hides thing 1, spot 10 thing 3.
    Phase7* game = showShowing(2, 2);
    // Fronts count from 1, so the array has one entry more and index 0 stays unused. Only 9 to 16
    // are filled and read.
    std::array<eng::Vec2, Phase7::kFronts + 1> rest;
    for (int f = 9; f <= 16; ++f)
        rest[f] = game->front(f)->getPosition();
    // Taps the second moving front on purpose, since the helper always uses the first. Either one
    // must open the whole spot: the halves part by 100 to each side while fronts 11 and 12 change
    // only their opacity.
    tapOn(game->front(10));
    driver.advance(Phase7::kSpotMoveSeconds + 0.05);
    EXPECT_TRUE(isOpened(game, 9));
    EXPECT_EQ(game->front(9)->getPosition(), rest[9] + eng::Vec2(-100, 0));
    EXPECT_EQ(game->front(10)->getPosition(), rest[10] + eng::Vec2(100, 0));
    EXPECT_EQ(game->front(11)->getPosition(), rest[11]);
    EXPECT_EQ(game->front(12)->getPosition(), rest[12]);
    EXPECT_EQ(game->front(13)->getOpacity(), Phase7::kClosedOpacity);

    double second = driver.time();
    tapOn(game->front(14));
    driver.advance(Phase7::kSpotMoveSeconds + 0.05);
    EXPECT_TRUE(isOpened(game, 10));
    EXPECT_EQ(game->front(13)->getPosition(), rest[13] + eng::Vec2(-70, 0));
    EXPECT_EQ(game->front(14)->getPosition(), rest[14] + eng::Vec2(70, 0));
    EXPECT_EQ(game->front(15)->getPosition(), rest[15]);
    EXPECT_EQ(timesPlayed("tree tap.mp3"), 2) << "one sound for each spot";
    EXPECT_EQ(game->pairsFound(), 0);

    advanceTo(second + Phase7::kWrongReopenSeconds + 0.05);
    for (int f = 9; f <= 16; ++f) {
        EXPECT_EQ(game->front(f)->getPosition(), rest[f]) << "front " << f;
        EXPECT_EQ(game->front(f)->getOpacity(), Phase7::kClosedOpacity) << "front " << f;
    }
}

TEST_F(Phase7Test, AFrontWithNothingNearTakesNoPartInAPair) {
    // Variant 1: spot 2 thing 1, spots 3 and 5 thing 5, spots 7 and 8 thing 4. Each empty pick below
    // comes where keeping the last pick's thing would make a pair.
    Phase7* game = showShowing(2, 1);
    pickPair(game, 2, 3); // the second pick holds thing 5
    driver.advance(Phase7::kWrongReopenSeconds + 0.05);
    // Both copies of thing 4 carried far from their fronts.
    game->thing(4, 1)->setPosition({2000, 2000});
    // What a front hides is found by position, so moving both copies away leaves spots 7 and 8
    // empty. Both must go, or one of the two spots would still hide a thing.
    game->thing(4, 2)->setPosition({2000, 2000});
    ASSERT_EQ(game->thingBehind(7), Phase7::kNoThing);

    // The order of the rows matters, as each depends on what earlier picks held. In the last row,
    // the first picks were spots 5, 7 and 8: if the empty ones left the old value standing, thing
    // 5 from spot 5 would match spot 3.
    const struct {
        const char* what;
        int first, second;
    } picks[] = {
        {"an empty spot after a thing", 5, 7}, // the last second pick held thing 5, like spot 5
        {"two empty spots", 7, 8},
        {"an empty spot before a thing", 8, 3}, // the last first pick held thing 5, like spot 3
    };
    for (const auto& pick : picks) {
        SCOPED_TRACE(pick.what);
        pickPair(game, pick.first, pick.second);
        driver.advance(Phase7::kWrongReopenSeconds + 0.05);
        EXPECT_EQ(game->pairsFound(), 0);
        EXPECT_FALSE(game->isSpotFound(pick.second));
    }
    // One start comes from the opening pair of spots 2 and 3 and three from the rows, so a pick
    // with nothing behind it is judged as wrong and not passed over.
    EXPECT_EQ(timesPlayed("wrong object tap.mp3"), 4);
}

TEST_F(Phase7Test, ShowingsOneAndTwoGiveWayToTheNextTwoAndAHalfSecondsAfterTheFifthPair) {
    for (int n : {1, 2}) {
        SCOPED_TRACE("showing " + std::to_string(n));
        resetGameStateToProcessStart();
        Phase7* game = showShowing(n, n + 1);
        double fifth = findAllPairs(game);
        EXPECT_EQ(game->pairsFound(), 5);
        EXPECT_TRUE(deliveryEnabled());
        // Just before the change the counter and the scene must both be the old ones. The counter
        // moves at the due time, while the new scene gets 0.6 s more to become the running one.
        advanceTo(fifth + Phase7::kNextShowingSeconds - 0.05);
        EXPECT_EQ(Phs7_View_Counter, n);
        EXPECT_EQ(runningLayer<Phase7>(), game);

        advanceTo(fifth + Phase7::kNextShowingSeconds + 0.05);
        EXPECT_EQ(Phs7_View_Counter, n + 1);
        advanceTo(driver.time() + 0.6);
        Phase7* next = runningLayer<Phase7>();
        ASSERT_NE(next, nullptr);
        EXPECT_NE(next, game);
        EXPECT_EQ(next->pairsFound(), 0);
        EXPECT_EQ(next->taskPopup(), nullptr);
        EXPECT_TRUE(next->levelButton()->isVisible());
        EXPECT_EQ(timesPlayed("Great, Now we can move ahead.mp3"), 0);
    }
}

TEST_F(Phase7Test, YesWhileTheNextShowingIsDueLeadsToTheBoardWithoutCountingIt) {
    Phase7* game = showShowing(2, 1);
    double fifth = findAllPairs(game);
    // 2.2 s lies inside the 2.5 s wait for the next showing, and the popup then stays open past
    // the due moment. The pending change must neither raise the counter nor take the place of the
    // way to the board.
    advanceTo(fifth + 2.2);
    tapOn(game->levelButton());
    driver.advance(0.3);
    ASSERT_NE(game->pausePopup(), nullptr);
    driver.advance(1.5);
    tapOn(game->pausePopup()->yesButton());
    driver.advance(2.0);
    EXPECT_NE(runningLayer<LevelScreen>(), nullptr);
    EXPECT_EQ(Phs7_View_Counter, 2);
}

TEST_F(Phase7Test, TheLastShowingEndsWithTheVoiceTheBurstAndThePulse) {
    Phase7* game = showShowing(3, 4);
    double fifth = findAllPairs(game);
    // Differs from showings 1 and 2, where input is back by this point. Here it stays off until
    // the closing voice has ended, and only then does the level button begin to pulse.
    EXPECT_FALSE(deliveryEnabled()) << "input rests after the last pair";
    EXPECT_EQ(game->levelButton()->getActionByTag(kScaleInOutEffectTag), nullptr);

    advanceTo(fifth + 3.05);
    EXPECT_AT(lastStart("Great, Now we can move ahead.mp3"), fifth + 3.0);
    EXPECT_AT(lastStart("particle.mp3"), fifth + 3.0);
    advanceTo(fifth + 3.0 + Phase7::kClosingVoiceSeconds - 0.05);
    EXPECT_FALSE(deliveryEnabled()) << "the voice is heard to its end";
    advanceTo(fifth + 3.0 + Phase7::kClosingVoiceSeconds + 0.05);
    EXPECT_TRUE(deliveryEnabled());
    EXPECT_NE(game->levelButton()->getActionByTag(kScaleInOutEffectTag), nullptr);
    driver.advance(3.0);
    EXPECT_EQ(runningLayer<Phase7>(), game) << "the last showing stays until the child leaves";
    EXPECT_EQ(Phs7_View_Counter, 3);
}

// ---- the autoplay, with the real pictures ----------------------------------------------------------

class Phase7AutoplayTest : public ::testing::Test, public testing::SceneDriver {
  protected:
    // The pack is chosen explicitly because these tests depend on its picture sizes and on which
    // pixels are opaque.
    Phase7AutoplayTest() : SceneDriver(testing::ScenePack::Default) {}
};

// On the pack's pictures the boxes of fronts 4 and 14, and of 6 and 7, overlap: a tap there opens the
// front whose middle is nearer the finger, not the first in order.
TEST_F(Phase7AutoplayTest, ATapWhereFrontsOverlapOpensTheFrontNearestTheFinger) {
    Phs7_View_Counter = 2;
    Phase7* game = show<Phase7>(Phase7::createScene());
    advanceTo(Phase7::kStartLockSeconds + 0.05);
    auto middle = [&](int f) {
        eng::Rect box = game->front(f)->getBoundingBox();
        return eng::Vec2{box.midX(), box.midY()};
    };
    for (auto [a, b] : {std::pair{4, 14}, std::pair{6, 7}}) {
        SCOPED_TRACE(std::to_string(a) + " and " + std::to_string(b));
        const eng::Rect boxA = game->front(a)->getBoundingBox(), boxB = game->front(b)->getBoundingBox();
        // The overlap runs from the greater of the two lower edges to the lesser of the two upper
        // ones: spans 0 to 10 and 6 to 20 share 6 to 10. If left is not below right, there is no
        // overlap to test.
        const float left = std::max(boxA.minX(), boxB.minX()), right = std::min(boxA.maxX(), boxB.maxX());
        const float low = std::max(boxA.minY(), boxB.minY()), high = std::min(boxA.maxY(), boxB.maxY());
        ASSERT_TRUE(left < right && low < high) << "the boxes no longer overlap";
        int nearerB = 0;
        for (float u : {0.05f, 0.3f, 0.5f, 0.7f, 0.95f})
            for (float v : {0.05f, 0.3f, 0.5f, 0.7f, 0.95f}) {
                const eng::Vec2 p{left + u * (right - left), low + v * (high - low)};
                // A strict comparison, so a point equally far from both middles is expected to go
                // to the earlier front.
                const bool bIsNearer = p.distance(middle(b)) < p.distance(middle(a));
                nearerB += bIsNearer;
                EXPECT_EQ(game->frontAt(p), bIsNearer ? b : a) << p.x << ", " << p.y;
            }
        // If no sampled point were nearer the later front, simply taking the first front in order
        // would pass the loop above.
        EXPECT_GT(nearerB, 0) << "some of the overlap is nearer the later front";
    }
}

// On the pack's pictures, once the fronts have closed, nothing of a thing shows: every opaque point of
// it lies under an opaque point of something drawn over it, in every layout.
TEST_F(Phase7AutoplayTest, TheClosedFrontsHideTheirThingsInEveryLayout) {
    // Owns its surface and frees it when the map goes. It must not be copied, as two copies would
    // free the same surface; the map builds it in place and never moves it, so references to it
    // stay valid.
    struct Picture {
        SDL_Surface* pixels = nullptr;
        ~Picture() { SDL_FreeSurface(pixels); }
        // Whether the sprite is opaque at the layer point p (within its box, not rotated).
        bool opaqueAt(const eng::Sprite* sprite, eng::Vec2 p) const {
            const eng::Rect box = sprite->getBoundingBox();
            if (!pixels || !box.containsPoint(p))
                return false;
            int x = static_cast<int>((p.x - box.minX()) / box.size.width * pixels->w);
            // Layer y grows upwards and picture rows grow downwards, so the row is measured from
            // the top edge. In a box 100 high with a picture of 200 rows, a point 25 below the top
            // falls in row 50.
            int y = static_cast<int>((box.maxY() - p.y) / box.size.height * pixels->h);
            // A point exactly on the right or bottom edge would give the index w or h, one past
            // the last pixel.
            x = std::clamp(x, 0, pixels->w - 1), y = std::clamp(y, 0, pixels->h - 1);
            // Rows are pitch bytes apart, which may be more than four bytes per pixel. In the
            // RGBA32 format the fourth byte of a pixel is its alpha, and a value above 128 counts
            // as opaque.
            return static_cast<const Uint8*>(pixels->pixels)[y * pixels->pitch + x * 4 + 3] > 128;
        }
    };
    std::map<std::string, Picture> pictures;
    // Loads a picture on first use and converts it, so that the fixed four-byte layout holds for
    // it. If loading fails the surface stays null, which makes the picture opaque nowhere.
    auto picture = [&](const std::string& file) -> const Picture& {
        Picture& p = pictures[file];
        if (!p.pixels)
            if (SDL_Surface* loaded = IMG_Load((std::string(LV_ASSET_DIR) + "/images/" + file).c_str())) {
                p.pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
                SDL_FreeSurface(loaded);
            }
        return p;
    };
    for (int variant = 1; variant <= 4; ++variant) {
        SCOPED_TRACE("layout " + std::to_string(variant));
        Phs7_View_Counter = 2;
        driver.random().script({static_cast<uint32_t>(variant - 1)});
        Phase7* game = show<Phase7>(Phase7::createScene());
        ASSERT_EQ(game->variant(), variant);
        // Counted from the current time because the clock runs on through the four layouts. By
        // then the peek is over and the fronts are closed.
        advanceTo(driver.time() + Phase7::kStartLockSeconds + 0.5);
        for (int k = 1; k <= Phase7::kThings; ++k)
            for (int copy = 1; copy <= 2; ++copy) {
                const eng::Sprite* thing = game->thing(k, copy);
                const eng::Rect box = thing->getBoundingBox();
                int showing = 0, opaque = 0;
                for (int i = 0; i < 16; ++i)
                    for (int j = 0; j < 16; ++j) {
                        // Samples the middle of each cell in a 16 by 16 grid over the box, so the
                        // first column lies 1/32 of the width in from the edge.
                        const eng::Vec2 p{box.minX() + (i + 0.5f) / 16 * box.size.width,
                                          box.minY() + (j + 0.5f) / 16 * box.size.height};
                        if (!picture(thing->getFileName()).opaqueAt(thing, p))
                            continue;
                        ++opaque;
                        bool covered = false;
                        for (const auto& child : game->getChildren()) {
                            auto* over = dynamic_cast<eng::Sprite*>(child.get());
                            // Only a sprite with a higher draw order counts as cover; an equal one
                            // does not. Rotated sprites are left out because the pixel lookup
                            // treats the box as upright.
                            if (over && over != thing && over->isVisible() && over->getOpacity() > 0 &&
                                over->getLocalZOrder() > thing->getLocalZOrder() && over->getRotation() == 0)
                                covered = covered || picture(over->getFileName()).opaqueAt(over, p);
                        }
                        showing += !covered;
                    }
                // Without this, a thing whose picture did not load would have no opaque points and
                // would pass with nothing showing.
                EXPECT_GT(opaque, 0);
                EXPECT_EQ(showing, 0) << "thing " << k << " (copy " << copy << ") shows at " << showing
                                      << " of " << opaque << " points";
            }
    }
}

TEST_F(Phase7AutoplayTest, AChildWithAMemoryFindsAllPairsOfThreeShowingsAndLeavesForTheBoard) {
    Phs7_View_Counter = 1;
    show<Phase7>(Phase7::createScene());
    testing::DriverHands hands(driver, /*mistakes*/ true, 7);
    std::set<int> showings; // by the showing counter: the number of the showing that runs
    // Steps in quarter seconds and offers a move only when input is on and no scene change is
    // running. The limit of 600 s on the driver's clock ends the loop if the game never reaches
    // the board.
    while (!runningLayer<LevelScreen>() && driver.time() < 600) {
        driver.advance(0.25);
        if (runningLayer<Phase7>())
            showings.insert(Phs7_View_Counter);
        if (deliveryEnabled() && !driver.director().isInTransition())
            if (GameLayer* layer = runningLayer<GameLayer>())
                layer->autoplayMove(hands);
    }
    ASSERT_NE(runningLayer<LevelScreen>(), nullptr) << "never back on the board";
    EXPECT_EQ(showings, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(Phs7_View_Counter, 3);
    // Three showings of five pairs each, with the match sound once for a pair.
    EXPECT_EQ(timesPlayed("object match particle.mp3"), 15);
    EXPECT_GT(timesPlayed("wrong object tap.mp3"), 0) << "it errs before it knows";
    // Each wrong pair shows two spots it had not seen: no more than five a showing.
    EXPECT_LE(timesPlayed("wrong object tap.mp3"), 3 * 5) << "and remembers what it saw";
    EXPECT_EQ(timesPlayed("Great, Now we can move ahead.mp3"), 1);
}

} // namespace
} // namespace game

namespace game {
namespace {

// Frames of the scene with the real pictures, under <build>/screens/.
TEST_F(Phase7AutoplayTest, ScreensOfThePeekAndOfAPairBeingFound) {
    // Goes two folders up from the assets, so build/x/assets leads to build/screens. A trailing
    // slash in the asset path would use up one of the two steps.
    std::filesystem::path folder =
        std::filesystem::path(LV_ASSET_DIR).parent_path().parent_path() / "screens";
    Phs7_View_Counter = 2;
    driver.random().script({0});
    Phase7* game = show<Phase7>(Phase7::createScene());
    // The peek is open between 2.0 s and 5.0 s, so this frame shows the things uncovered. The next
    // one, at 6.6 s, is past the lock, which the first tap needs too.
    advanceTo(3.5);
    EXPECT_TRUE(driver.captureFrame((folder / "hidden_peek.png").string()));
    advanceTo(6.6);
    EXPECT_TRUE(driver.captureFrame((folder / "hidden_closed.png").string()));
    tapOn(game->front(2)); // thing 1 hides behind spots 2 and 6
    driver.advance(0.8);
    tapOn(game->front(6));
    // 0.65 s after the second tap the front is open but the pair does not pulse yet. The next
    // frame comes at 1.7 s, after the sparkles start and before the fronts close at 2.0 s.
    driver.advance(0.65);
    EXPECT_TRUE(driver.captureFrame((folder / "hidden_pair_open.png").string()));
    driver.advance(1.05);
    EXPECT_TRUE(driver.captureFrame((folder / "hidden_pair_found.png").string()));
    driver.advance(1.5);
    // Spots 3 and 4 hide things 5 and 2 in this layout, so they make a wrong pair. It is captured
    // at 0.8 s, ahead of the wrong sound at 1.0 s.
    tapOn(game->front(3));
    driver.advance(0.8);
    tapOn(game->front(4));
    driver.advance(0.8);
    EXPECT_TRUE(driver.captureFrame((folder / "hidden_wrong_pair.png").string()));
    // Together with the 0.8 s before the frame this makes 2.8 s, just past the 2.7 s at which a
    // wrong pair is closed and picks go on.
    driver.advance(2.0);
    tapOn(game->front(9)); // the firs of spots 9 and 10 hide thing 3
    driver.advance(0.8);
    tapOn(game->front(13));
    driver.advance(3.0);
    EXPECT_TRUE(driver.captureFrame((folder / "hidden_firs_found.png").string()));
}

} // namespace
} // namespace game
