/*
 * Checks a lollipop puzzle by driving its scene with random draws, simulated touches and a stepped
 * clock, then reading back the layer's state and the sounds played. A Puzzle describes a wanted
 * layout, drawsFor turns it into the numbers the scene will consume, and showPuzzle scripts them
 * before the scene is created and waits until dragging is possible. The tests then drop panel
 * items at points worked out by fingerFor and gapPosition. Phs2_View_Counter is shared state that
 * decides which showing comes up, so it has to be set before a scene is shown.
 */
#include "game/minigames/Phase5.h"

#include "game/board/LevelScreen.h"
#include "game/common/SceneDriver.h"
#include "game/common/SceneHelpers.h"
#include "game/minigames/CharacterPopup.h"
#include "game/screens/ExitPopUp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace game {
namespace {

// A puzzle as the draws make it.
struct Puzzle {
    std::array<int, 4> kinds{1, 2, 3, 4}; // columns 1–4
    int column5 = 1;
    int column6 = 3;
    // Two to four entries with distinct columns. Their order counts: the shuffled columns get
    // their gaps in this order, and the rows are drawn in it.
    std::vector<std::pair<int, int>> gaps; // (column, row from the lowest)
    int arrangement = 1;
};

// The draws that turn `start` into `wanted` by the shuffle from the last index.
template <size_t N>
void addShuffleDraws(std::array<int, N> start, const std::array<int, N>& wanted,
                     std::vector<uint32_t>& draws) {
    // Each step finds where the wanted value lies now, records that index as the draw and makes
    // the same swap the shuffle will make. From 1, 2, 3, 4 to 3, 1, 4, 2 the steps record 1, 1 and
    // 0. `wanted` must be a permutation of `start`, or the search runs past index i.
    for (size_t i = N; i-- > 1;) {
        size_t j = std::find(start.begin(), start.begin() + i + 1, wanted[i]) - start.begin();
        draws.push_back(static_cast<uint32_t>(j));
        std::swap(start[i], start[j]);
    }
}

// Lists the numbers in the order the scene takes them: three for columns 1–4, one each for column
// 5, column 6, the gap count and the arrangement, five for the column shuffle and one row per gap.
// Each choice is stored as its distance from the lowest value, so kind 4 in column 6 becomes 1.
// kTwoGaps gives 14 numbers.
std::vector<uint32_t> drawsFor(const Puzzle& p) {
    std::vector<uint32_t> draws;
    addShuffleDraws<4>({1, 2, 3, 4}, p.kinds, draws);
    draws.push_back(static_cast<uint32_t>(p.column5 - 1));
    draws.push_back(static_cast<uint32_t>(p.column6 - 3));
    draws.push_back(static_cast<uint32_t>(p.gaps.size() - 2));
    draws.push_back(static_cast<uint32_t>(p.arrangement - 1));
    // The first column of the shuffle never gets a gap; the gap columns follow it, then the rest.
    auto isGap = [&p](int c) {
        return std::any_of(p.gaps.begin(), p.gaps.end(), [c](auto gap) { return gap.first == c; });
    };
    // With gaps in columns 6, 2 and 4 the other columns are 1, 3, 5, and inserting from index 1 on
    // gives 1, 6, 2, 4, 3, 5. At least one column must stay without a gap, or there is no first
    // entry to insert behind.
    std::vector<int> order;
    for (int c = 1; c <= 6; ++c)
        if (!isGap(c))
            order.push_back(c);
    for (size_t g = 0; g < p.gaps.size(); ++g)
        order.insert(order.begin() + 1 + static_cast<long>(g), p.gaps[g].first);
    std::array<int, 6> wanted{};
    std::copy(order.begin(), order.end(), wanted.begin());
    addShuffleDraws<6>({1, 2, 3, 4, 5, 6}, wanted, draws);
    for (auto gap : p.gaps)
        draws.push_back(static_cast<uint32_t>(gap.second - 1));
    return draws;
}

// Kinds 1, 2, 3, 4, 1, 3; arrangement 1 puts kinds 1, 2, 2, 3, 1, 4, 4, 3 on the panel.
const Puzzle kTwoGaps{{1, 2, 3, 4}, 1, 3, {{1, 3}, {2, 5}}, 1};

class Phase5Test : public ::testing::Test, public testing::SceneDriver {
  protected:
    explicit Phase5Test(testing::ScenePack pack = testing::ScenePack::Temporary) : SceneDriver(pack) {}

    // Showing `showing` of `puzzle`, ready for drags: the first one's popup is skipped and gone and
    // the ripple along the panel is over. `later` is scripted after the puzzle's draws (the voices).
    Phase5* showPuzzle(int showing, const Puzzle& puzzle, std::vector<uint32_t> later = {1}) {
        testing::resetProcessForScenes();
        // Showing the scene adds one to the counter, so showing 3 starts from 2. It is set after
        // the reset so that the reset can't overwrite it.
        Phs2_View_Counter = showing - 1;
        std::vector<uint32_t> draws = drawsFor(puzzle);
        draws.insert(draws.end(), later.begin(), later.end());
        driver.random().clearScript();
        driver.random().script(draws);
        Phase5* game = show<Phase5>(Phase5::createScene());
        double start = driver.time();
        if (showing == 1) {
            // Touches are held back for the first 2 s, so the skip tap comes at 2.1 s. The wait
            // after it covers the popup's closing time with 0.1 s to spare.
            advanceTo(start + 2.1);
            tapOn(game->taskPopup()->skipButton());
            driver.advance(0.2 + testing::kEndSeconds + CharacterPopup::kEndExtraSeconds + 0.1);
        } else {
            // Without a popup the prompt comes at 1.0 s and the ripple ends 1.6 s later, at 2.6 s,
            // so 2.7 s is just past it.
            advanceTo(start + 2.7);
        }
        return game;
    }

    // Where the finger lets go so that the dragged candy stands at `point` (layer space).
    eng::Vec2 fingerFor(Phase5* game, eng::Vec2 point) {
        // The candy rides above the finger, so that height is taken off the point before it is
        // converted to the screen.
        return onScreen(game, point - eng::Vec2(0, Phase5::kRideAboveFinger));
    }
    void dropItemAt(Phase5* game, int item, eng::Vec2 point) {
        driver.drag(centreOf(game->panelItem(item)), fingerFor(game, point), 0.3);
    }
    eng::Vec2 gapPosition(Phase5* game, int column) {
        return game->candy(column, game->gapRow(column))->getPosition();
    }
    // Fills every gap with an item of its kind at rest on the panel.
    void fillEveryGap(Phase5* game) {
        // For each gap this drags the first item of the right kind that still lies at its home. A
        // placed item rests at placedItemPoint, so the position check passes over it and a second
        // gap of the same kind gets the second item.
        for (int c = 1; c <= Phase5::kColumns; ++c) {
            if (game->gapRow(c) == 0)
                continue;
            for (int k = 1; k <= Phase5::kItems; ++k)
                if (game->itemKind(k) == game->columnKind(c) &&
                    game->panelItem(k)->getPosition() == game->itemHome(k)) {
                    dropItemAt(game, k, gapPosition(game, c));
                    driver.step();
                    break;
                }
        }
        // A failed ASSERT ends this helper but not the test that called it. The callers' own
        // ASSERT on the completion sound then stops them.
        ASSERT_EQ(game->filledCount(), game->gapCount());
    }
};

TEST_F(Phase5Test, EveryDrawMakesAPuzzleOfTheRightShapeThatThePanelCanFill) {
    std::set<int> arrangements, gapCounts, gapColumns, column5, column6;
    // Seeded instead of scripted, so the scene's own draws are tested. The sets gather what turned
    // up, to show afterwards that each permitted value occurs.
    for (uint64_t seed = 1; seed <= 120; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        resetGameStateToProcessStart();
        Phs2_View_Counter = 1;
        driver.random().reseed(seed);
        Phase5* game = show<Phase5>(Phase5::createScene());
        ASSERT_NE(game, nullptr);

        std::set<int> firstFour;
        for (int c = 1; c <= 4; ++c)
            firstFour.insert(game->columnKind(c));
        EXPECT_EQ(firstFour, (std::set<int>{1, 2, 3, 4}));
        column5.insert(game->columnKind(5));
        column6.insert(game->columnKind(6));

        std::array<int, 5> gapsOfKind{}, itemsOfKind{};
        int gaps = 0;
        for (int c = 1; c <= Phase5::kColumns; ++c) {
            int hidden = 0;
            for (int r = 1; r <= Phase5::kCandiesPerColumn; ++r) {
                eng::Sprite* candy = game->candy(c, r);
                EXPECT_EQ(candy->getTag(), game->columnKind(c));
                hidden += candy->isVisible() ? 0 : 1;
            }
            EXPECT_LE(hidden, 1) << "column " << c;
            if (hidden) {
                ++gaps;
                ++gapsOfKind[game->columnKind(c)];
                gapColumns.insert(c);
            }
        }
        EXPECT_EQ(gaps, game->gapCount());
        gapCounts.insert(gaps);
        arrangements.insert(game->arrangement());
        for (int k = 1; k <= Phase5::kItems; ++k)
            ++itemsOfKind[game->panelItem(k)->getTag()];
        // A kind stands in at most two columns, one of the first four and one of columns 5 and 6,
        // and a column has at most one gap. Two items of each kind are therefore enough for any
        // draw.
        for (int kind = 1; kind <= 4; ++kind) {
            EXPECT_EQ(itemsOfKind[kind], 2) << "kind " << kind;
            EXPECT_LE(gapsOfKind[kind], itemsOfKind[kind]) << "kind " << kind;
        }
    }
    EXPECT_EQ(column5, (std::set<int>{1, 2}));
    EXPECT_EQ(column6, (std::set<int>{3, 4}));
    EXPECT_EQ(gapCounts, (std::set<int>{2, 3, 4}));
    EXPECT_EQ(gapColumns.size(), 6u);
    EXPECT_EQ(arrangements.size(), 5u);
}

TEST_F(Phase5Test, ThePuzzleStandsWhereItsDrawsPutItAndFadesIn) {
    // The gaps are listed out of column order, so mixing up list position and column would show:
    // column 2 must get row 6, column 4 row 4 and column 6 row 1.
    Puzzle puzzle{{3, 1, 4, 2}, 2, 4, {{6, 1}, {2, 6}, {4, 4}}, 5};
    testing::resetProcessForScenes();
    Phs2_View_Counter = 1;
    driver.random().script(drawsFor(puzzle));
    Phase5* game = show<Phase5>(Phase5::createScene());

    const int kinds[] = {3, 1, 4, 2, 2, 4};
    for (int c = 1; c <= 6; ++c)
        EXPECT_EQ(game->columnKind(c), kinds[c - 1]) << "column " << c;
    EXPECT_EQ(game->gapCount(), 3);
    const int rows[] = {0, 6, 0, 4, 0, 1};
    for (int c = 1; c <= 6; ++c)
        EXPECT_EQ(game->gapRow(c), rows[c - 1]) << "column " << c;
    EXPECT_EQ(game->arrangement(), 5);
    EXPECT_EQ(game->candy(3, 2)->getPosition(), eng::Vec2(370, 446));
    EXPECT_EQ(game->candy(3, 2)->getAnchorPoint(), eng::Vec2(0.5f, 0));
    EXPECT_EQ(game->itemHome(8), eng::Vec2(695, 35 - 132));
    EXPECT_EQ(game->panelItem(3)->getTag(), 3);
    EXPECT_EQ(game->panelItem(1)->getOpacity(), 0);
    EXPECT_EQ(game->candy(1, 1)->getOpacity(), 0);
    advanceTo(1.5);
    EXPECT_GT(game->candy(1, 1)->getOpacity(), 0);
    EXPECT_LT(game->candy(1, 1)->getOpacity(), 255);
    advanceTo(2.05);
    EXPECT_EQ(game->candy(1, 1)->getOpacity(), 255);
    EXPECT_EQ(game->panelItem(8)->getOpacity(), 255);
}

TEST_F(Phase5Test, DropsAreJudgedByTheirDistanceToTheColumnCandies) {
    // Item 1 is kind 1; column 1's gap (kind 1) is at row 3, column 2's (kind 2) at row 5.
    struct Drop {
        const char* what;
        int column, row; // the candy the drop aims at
        eng::Vec2 offset;
        bool fills;
        // Whether the drop counts as a mistake, which means landing on a candy or gap that can't
        // take item 1. With both flags false the item reaches nothing and flies home without a
        // correcting voice.
        bool corrected;
    };
    // The limit is strict: 39.9 from the gap fills it and 40 doesn't. The offset of 10 and 5 at
    // column 5 is a distance of about 11.2, well within reach, while 45 to either side is out of
    // reach of both columns.
    const Drop drops[] = {
        {"39.9 beside its gap", 1, 3, {39.9f, 0}, true, false},
        {"40 beside its gap", 1, 3, {40, 0}, false, false},
        {"on a gap of another kind", 2, 5, {0, 0}, false, true},
        {"on a standing candy of its own kind", 1, 4, {0, 0}, false, true},
        {"on column 5's standing candy of its kind", 5, 3, {10, 5}, false, true},
        {"between two columns, 45 from each", 1, 2, {45, 0}, false, false},
        {"up in the sky", 3, 6, {0, 200}, false, false},
    };
    for (const Drop& drop : drops) {
        SCOPED_TRACE(drop.what);
        Phase5* game = showPuzzle(2, kTwoGaps);
        ASSERT_EQ(game->gapRow(1), 3);
        driver.sounds().clear();

        eng::Vec2 target = game->candy(drop.column, drop.row)->getPosition() + drop.offset;
        dropItemAt(game, 1, target);
        EXPECT_EQ(game->pickedItem(), Phase5::kNoItem);
        EXPECT_EQ(timesPlayed("candy pick.mp3"), 1);
        EXPECT_EQ(game->filledCount(), drop.fills ? 1 : 0);
        EXPECT_EQ(timesPlayed("candy put.mp3"), drop.fills ? 1 : 0);
        EXPECT_EQ(timesPlayed("good job.mp3"), drop.fills ? 1 : 0);
        EXPECT_EQ(timesPlayed("wrong object put.mp3"), drop.corrected ? 1 : 0);
        EXPECT_EQ(timesPlayed("no no.mp3"), drop.corrected ? 1 : 0);
        EXPECT_EQ(timesPlayed("object back to place.mp3"), drop.fills ? 0 : 1);
        if (drop.fills) {
            // Filling shows the column's own hidden candy, and the panel item is moved away to
            // placedItemPoint. The burst sits 30 above the candy's position, which is the middle
            // of its lower edge.
            eng::Sprite* gap = game->candy(1, 3);
            EXPECT_TRUE(gap->isVisible());
            EXPECT_EQ(game->panelItem(1)->getPosition(), Phase5::placedItemPoint());
            EXPECT_EQ(game->particleLayer()->getBurstPoint(), gap->getPosition() + eng::Vec2(0, 30));
            EXPECT_FALSE(game->candy(2, 5)->isVisible()) << "the other gap stays open";
            continue;
        }
        EXPECT_EQ(game->filledCount(), 0);
        EXPECT_FALSE(game->candy(1, 3)->isVisible());
        // The flight home is still running after 0.1 s and over by 0.25 s. The pick's pulse lasts
        // longer and blocks a new pick, so the second drag has to wait for it too.
        driver.advance(0.1);
        EXPECT_NE(game->panelItem(1)->getPosition(), game->itemHome(1)) << "still on its way home";
        driver.advance(0.15);
        EXPECT_EQ(game->panelItem(1)->getPosition(), game->itemHome(1));
        driver.advance(0.3); // the pick's pulse is over
        dropItemAt(game, 1, gapPosition(game, 1));
        EXPECT_EQ(game->filledCount(), 1) << "a candy back home can be placed afterwards";
    }
}

TEST_F(Phase5Test, TwoGapsOfOneKindTakeEitherCandyOfThatKind) {
    // Columns 1 and 5 are both kind 1; items 1 and 5 are kind 1.
    Phase5* game = showPuzzle(2, {{1, 2, 3, 4}, 1, 3, {{5, 2}, {1, 6}}, 1});
    // Item 5 goes to column 1 and item 1 to column 5, so the match is by kind and not by a fixed
    // pairing. The completion sound stays silent until the last gap is filled.
    dropItemAt(game, 5, gapPosition(game, 1));
    EXPECT_EQ(game->filledCount(), 1);
    EXPECT_TRUE(game->candy(1, 6)->isVisible());
    EXPECT_EQ(timesPlayed("second object complete particle.mp3"), 0);
    driver.step();
    dropItemAt(game, 1, gapPosition(game, 5));
    EXPECT_EQ(game->filledCount(), 2);
    EXPECT_TRUE(game->candy(5, 2)->isVisible());
    EXPECT_EQ(timesPlayed("candy put.mp3"), 2);
    EXPECT_EQ(timesPlayed("second object complete particle.mp3"), 1);
}

TEST_F(Phase5Test, AnItemThatPulsesOrFliesHomeIsNotPickedAndTheNextUnderTheFingerIs) {
    Phase5* game = showPuzzle(2, kTwoGaps);
    // A tap picks item 3 and lets it go where it lies: it pulses and flies home.
    tapOn(game->panelItem(3));
    EXPECT_EQ(timesPlayed("candy pick.mp3"), 1);
    EXPECT_EQ(game->pickedItem(), Phase5::kNoItem);
    tapOn(game->panelItem(3));
    EXPECT_EQ(timesPlayed("candy pick.mp3"), 1) << "a pulsing item is not picked";
    driver.advance(0.5);
    tapOn(game->panelItem(3));
    EXPECT_EQ(timesPlayed("candy pick.mp3"), 2);
    driver.advance(0.5);

    // Item 1 let go just above item 2's home flies home over item 2; a touch on both takes item 2.
    eng::Vec2 home2 = game->itemHome(2);
    dropItemAt(game, 1, home2 + eng::Vec2(0, 10));
    // Item 1 has to be in flight and its box has to cover the touch point. Otherwise item 2 would
    // be picked simply because nothing else lay there, and the case would prove nothing.
    ASSERT_GT(game->panelItem(1)->getNumberOfRunningActions(), 0u);
    eng::Vec2 onBoth = home2 + eng::Vec2(0, 20);
    ASSERT_TRUE(game->panelItem(1)->getBoundingBox().containsPoint(onBoth));
    driver.touchDown(onScreen(game, onBoth));
    EXPECT_EQ(game->pickedItem(), 2);
    driver.touchMove(fingerFor(game, gapPosition(game, 2)));
    driver.touchUp(fingerFor(game, gapPosition(game, 2)));
    EXPECT_EQ(game->filledCount(), 1);
    EXPECT_TRUE(game->candy(2, 5)->isVisible());
}

TEST_F(Phase5Test, ASecondFingerNeitherTakesAnItemNorMovesTheDraggedOne) {
    Phase5* game = showPuzzle(2, kTwoGaps);
    driver.touchDown(centreOf(game->panelItem(1)), 0);
    driver.step();
    eng::Vec2 second = centreOf(game->panelItem(2));
    // Finger 1 makes a whole touch, down, a move of 300 and up, while finger 0 holds item 1.
    // Finger 0 hasn't moved yet, so both items must still be at home.
    driver.touchDown(second, 1);
    driver.touchMove(second + eng::Vec2(0, 300), 1);
    driver.touchUp(second + eng::Vec2(0, 300), 1);
    EXPECT_EQ(game->pickedItem(), 1);
    EXPECT_EQ(game->panelItem(1)->getPosition(), game->itemHome(1));
    EXPECT_EQ(game->panelItem(2)->getPosition(), game->itemHome(2));
    EXPECT_EQ(timesPlayed("candy pick.mp3"), 1);
    driver.touchMove(fingerFor(game, gapPosition(game, 1)), 0);
    driver.touchUp(fingerFor(game, gapPosition(game, 1)), 0);
    EXPECT_EQ(game->filledCount(), 1);
}

TEST_F(Phase5Test, TouchesWaitTwoSecondsInEveryShowingAndOnlyTheFirstHasThePopup) {
    for (int showing = 1; showing <= 3; ++showing) {
        SCOPED_TRACE("showing " + std::to_string(showing));
        testing::resetProcessForScenes();
        Phs2_View_Counter = showing - 1;
        driver.sounds().clear();
        Phase5* game = show<Phase5>(Phase5::createScene());
        // show returns one frame into the scene, so that frame is taken off to get the moment the
        // delays count from.
        double start = driver.time() - testing::kFrame;
        EXPECT_EQ(Phs2_View_Counter, showing);
        EXPECT_EQ(Which_Level, 4);
        EXPECT_EQ(game->taskPopup() != nullptr, showing == 1);
        EXPECT_EQ(game->levelButton()->isVisible(), showing != 1);
        advanceTo(start + 1.95);
        EXPECT_FALSE(deliveryEnabled());
        advanceTo(start + 2.05);
        EXPECT_TRUE(deliveryEnabled());
        if (showing == 1) {
            EXPECT_EQ(timesPlayed("Complete the pattern.mp3"), 0) << "the popup speaks first";
            continue;
        }
        EXPECT_AT(lastStart("Complete the pattern.mp3"), start + 1.0);
        // The reminder: 1.0 s after the prompt the idle ticks begin, the 15th repeats the prompt.
        advanceTo(start + 16.1);
        EXPECT_AT(lastStart("Complete the pattern.mp3"), start + 16.0);
    }
}

TEST_F(Phase5Test, ThePopupsEndPromptsRipplesAndSlidesTheHandFromTheFirstItemThatFitsAGap) {
    // Item 1 (kind 1) fits no gap; item 2 (kind 2) fits column 2's at row 5.
    testing::resetProcessForScenes();
    Puzzle puzzle{{1, 2, 3, 4}, 2, 3, {{4, 1}, {2, 5}}, 1};
    // Column 4's gap is listed first, yet the hint goes to column 2, because the search follows
    // the items: item 2 is the first on the panel whose kind has a gap.
    driver.random().script(drawsFor(puzzle));
    Phase5* game = show<Phase5>(Phase5::createScene());
    advanceTo(2.1);
    double skipped = driver.time();
    tapOn(game->taskPopup()->skipButton());
    EXPECT_TRUE(game->levelButton()->isVisible());
    EXPECT_AT(lastStart("Complete the pattern.mp3"), skipped);
    // The hand slides from item 2 to the gap, its tip 50 to the right of the points.
    eng::Sprite* hand = game->hintLayer()->hand();
    eng::Vec2 from = game->itemHome(2) + eng::Vec2(20 + 50, 20);
    eng::Vec2 to = gapPosition(game, 2) + eng::Vec2(20 + 50, 0);
    // The path is sampled frame by frame and the smallest distance to each end is kept, so the
    // test needn't know at which frame the hand gets there.
    float nearestFrom = 1e9f, nearestTo = 1e9f;
    for (int frame = 0; frame < 70; ++frame) {
        nearestFrom = std::min(nearestFrom, hand->getPosition().distance(from));
        nearestTo = std::min(nearestTo, hand->getPosition().distance(to));
        driver.step();
    }
    EXPECT_LT(nearestFrom, 0.5f);
    EXPECT_LT(nearestTo, 20.0f) << "within a frame of its slide";
    // The ripple: item 8 waits its turn of 1.4 s and is done 1.6 s after the prompt.
    EXPECT_EQ(game->panelItem(8)->getScaleY(), 1.0f);
    EXPECT_GT(game->panelItem(8)->getNumberOfRunningActions(), 0u);
    advanceTo(skipped + 1.65);
    EXPECT_EQ(game->panelItem(8)->getNumberOfRunningActions(), 0u);

    driver.advance(1.0); // the popup is gone
    // Item 4 is kind 3, which neither gap takes, so the pick itself clears the hint and not a
    // right choice.
    driver.touchDown(centreOf(game->panelItem(4)));
    EXPECT_EQ(game->pickedItem(), 4);
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0u) << "a pick hides the hint";
    EXPECT_EQ(hand->getOpacity(), 0);
    driver.touchUp(centreOf(game->panelItem(4)));
}

TEST_F(Phase5Test, TheFirstAndSecondPuzzlesGiveWayToTheNextShowing) {
    const char* sounds[] = {"first object complete particle.mp3", "second object complete particle.mp3"};
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE("showing " + std::to_string(showing));
        Phase5* game = showPuzzle(showing, kTwoGaps);
        fillEveryGap(game);
        // Times are measured from the start of this sound. The puzzle is still up at 0.95 s and
        // replaced by 1.05 s, so the change comes about 1 s after completion.
        double complete = lastStart(sounds[showing - 1]);
        ASSERT_GT(complete, 0);
        EXPECT_EQ(timesPlayed("We have filled the lollipops.mp3"), 0);
        EXPECT_TRUE(deliveryEnabled());
        advanceTo(complete + 0.95);
        EXPECT_EQ(runningLayer<Phase5>(), game);
        advanceTo(complete + 1.05);
        Phase5* next = runningLayer<Phase5>();
        ASSERT_NE(next, nullptr);
        EXPECT_NE(next, game);
        EXPECT_EQ(Phs2_View_Counter, showing + 1);
        EXPECT_EQ(next->taskPopup(), nullptr);
        EXPECT_TRUE(next->levelButton()->isVisible());
        driver.sounds().clear();
    }
}

TEST_F(Phase5Test, TheThirdPuzzleEndsWithTheBurstTheClosingVoiceAndThePulsingLevelButton) {
    Phase5* game = showPuzzle(3, kTwoGaps);
    fillEveryGap(game);
    // The third showing locks touches at once and returns them about 7 s later, together with the
    // pulse of the level button. One particle layer serves both bursts, so about 0.5 s in the
    // completion burst replaces that of the last gap.
    double complete = lastStart("third object complete particle.mp3");
    ASSERT_GT(complete, 0);
    EXPECT_AT(lastStart("We have filled the lollipops.mp3"), complete);
    EXPECT_FALSE(deliveryEnabled());
    advanceTo(complete + 0.45);
    EXPECT_EQ(game->particleLayer()->getKind(), ParticleSetup::kSmallBurst) << "the last gap's burst";
    advanceTo(complete + 0.55);
    EXPECT_EQ(game->particleLayer()->getKind(), ParticleSetup::kCompletionBurst);
    advanceTo(complete + 6.95);
    EXPECT_FALSE(deliveryEnabled());
    EXPECT_EQ(game->levelButton()->getActionByTag(kScaleInOutEffectTag), nullptr);
    advanceTo(complete + 7.05);
    EXPECT_TRUE(deliveryEnabled());
    EXPECT_NE(game->levelButton()->getActionByTag(kScaleInOutEffectTag), nullptr);
    driver.advance(5);
    EXPECT_EQ(runningLayer<Phase5>(), game) << "the last puzzle stays until the child leaves";
}

// ---- with the real pack -------------------------------------------------------------------------

class Phase5PackTest : public Phase5Test {
  protected:
    Phase5PackTest() : Phase5Test(testing::ScenePack::Default) {}

    static std::string screenPath(const std::string& name) {
        // Goes two folders up from the assets: a/b/assets leads to a/screens. A slash at the end
        // of LV_ASSET_DIR would use up one of the two steps.
        return (std::filesystem::path(LV_ASSET_DIR).parent_path().parent_path() / "screens" / name).string();
    }
};

TEST_F(Phase5PackTest, TheAutoplayFillsThreePuzzlesByDragsAndLeavesThroughThePausePopup) {
    Phs2_View_Counter = 0;
    show<Phase5>(Phase5::createScene());
    testing::DriverHands hands(driver, /*mistakes*/ true, /*seed*/ 8);
    int filled = 0;
    Phase5* last = nullptr;
    // Counts quarters of a second, so a run that doesn't reach the board stops after 240 s and
    // fails the ASSERT below.
    for (int quarter = 0; quarter < 4 * 240 && !runningLayer<LevelScreen>(); ++quarter) {
        driver.advance(0.25);
        Phase5* game = runningLayer<Phase5>();
        if (game && game != last) {
            if (last)
                filled += last->filledCount();
            last = game;
        }
        if (game && deliveryEnabled() && !driver.director().isInTransition())
            game->autoplayMove(hands);
    }
    ASSERT_NE(runningLayer<LevelScreen>(), nullptr) << "Yes led to the board";
    EXPECT_EQ(Phs2_View_Counter, 3);
    filled += last ? last->filledCount() : 0;
    EXPECT_EQ(timesPlayed("candy put.mp3"), filled);
    EXPECT_EQ(timesPlayed("third object complete particle.mp3"), 1);
    EXPECT_GT(timesPlayed("wrong object put.mp3"), 0) << "a drop on a standing candy";
    // A corrected drop sends its item home as well, so a strictly larger number of returns means
    // that at least one drop missed without being corrected.
    EXPECT_GT(timesPlayed("object back to place.mp3"), timesPlayed("wrong object put.mp3"))
        << "and one short of a gap";
}

TEST_F(Phase5PackTest, ScreensOfTheHintOfAPuzzleAndOfACandyInHand) {
    Phase5* first = showPuzzle(1, kTwoGaps);
    driver.advance(2.5); // the heroine has left; the hand is on its way to the gap
    ASSERT_FALSE(Is_Char_Popup);
    ASSERT_GT(first->hintLayer()->hand()->getNumberOfRunningActions(), 0u);
    ASSERT_TRUE(driver.captureFrame(screenPath("lollipops_hint.png")));

    // Four gaps is the largest number a puzzle has. In this arrangement item 2 has the kind of
    // column 2, which the last check depends on.
    Phase5* game = showPuzzle(2, {{2, 4, 1, 3}, 2, 4, {{2, 2}, {3, 4}, {5, 5}, {6, 1}}, 3});
    ASSERT_TRUE(driver.captureFrame(screenPath("lollipops_puzzle.png")));
    eng::Vec2 from = centreOf(game->panelItem(2));
    eng::Vec2 to = fingerFor(game, gapPosition(game, 2));
    driver.touchDown(from);
    driver.step();
    driver.touchMove(from + (to - from) * 0.6f);
    driver.step(10);
    ASSERT_TRUE(driver.captureFrame(screenPath("lollipops_drag.png")));
    driver.touchMove(to);
    driver.touchUp(to);
    EXPECT_EQ(game->filledCount(), 1);
}

} // namespace
} // namespace game
