/*
 * Checks rolling, walking, tapping and resetting against the global records, with scripted draws
 * so that each outcome is exact. A test sets the turn, the positions and the claimed stations,
 * then makes its calls in the order of play: rollDie moves a target tile ahead,
 * acceptHeroineTileTap admits the heroine's walk, walkHeroine or walkCat brings the reached tile
 * up one tile per call, and enterStationMiniGame follows an arrival that opens a station. The call
 * after the last step reports the arrival, and that call hands over the turn. The tables behind
 * stations, mini-games and die frames are checked at the end.
 */
#include "game/board/BoardRules.h"

#include "game/app/GameState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace game {
namespace {

// The rules keep their state in globals, so the reset runs on both sides of a test: before it, to
// drop what an earlier test left, and after it, so that nothing leaks into other suites of the
// same program.
class BoardRules : public ::testing::Test {
  protected:
    void SetUp() override { resetGameStateToProcessStart(); }
    void TearDown() override { resetGameStateToProcessStart(); }

    // The seed is fixed, but the tests that roll do not rely on it: they script their draws first.
    eng::Random random{7};
};

// A figure standing on `tile` at the end of its walk.
void standOn(int* walkRecord, int tile) {
    // With target and reached tile equal no walk is pending, so the next walk call would report an
    // arrival instead of a step. Tests that need a pending walk move the target on afterwards.
    walkRecord[kWalkTarget] = tile;
    walkRecord[kWalkReached] = tile;
}

// Stations are numbered from 1 and index the flags directly. A claimed station no longer cuts a
// roll that passes its tile.
void claim(std::initializer_list<int> stations) {
    for (int station : stations)
        IsView_Selected[station] = 1;
}

// A raw draw that gives face `face` on a die of `faces` faces.
uint32_t drawFor(int face, int faces = kDieFaces) {
    // The rules turn a draw into a face as draw % faces + 1, so the added multiple of `faces`
    // drops out. drawFor(6) is 6005, and 6005 % 6 + 1 = 6. drawFor(3, 4) is 4002, which gives 3 on
    // four faces but 1 on six, so a redraw on the wrong number of faces shows.
    return static_cast<uint32_t>(faces * 1000 + face - 1);
}

// One row of the roll table: the state before the roll, the draws it may use, then what it must
// leave behind.
struct RollCase {
    std::string name;
    int turn;
    int heroineAt;
    int catAt;
    std::vector<int> claimed;
    // Caps the cat's redraw. 0 means the heroine has no roll yet, and the redraw then uses a whole
    // die.
    int heroineLastRaw;
    std::vector<uint32_t> draws; // scripted; every one of them must be used, and no more
    // Tiles really gained, after the cut at a station or at the last tile; it can be less than the
    // face drawn.
    int steps;
    int claimedStation;
    // The claimed station's number, or the 9 set by the test where no station is claimed.
    int whichLevel;
    // End frame for the steps, not for the face drawn: 1 + 24 * (steps - 1), so 3 steps give 49. A
    // roll of 0 steps keeps the earlier 73.
    int diceCounter;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RollCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const RollCase& rollCase, std::ostream* out) {
    *out << rollCase.name;
}

class RollTable : public BoardRules, public ::testing::WithParamInterface<RollCase> {};

// Runs one row through rollDie and checks the returned Roll together with the globals it writes,
// including those that must stay as they were.
TEST_P(RollTable, CutsAndCapsTheRoll) {
    const RollCase& c = GetParam();
    Which_Char_Turn = c.turn;
    standOn(Char1_Dice_Counter, c.heroineAt);
    standOn(Char2_Dice_Counter, c.catAt);
    for (int station : c.claimed)
        IsView_Selected[station] = 1;
    Random_Dice_Number_Char1 = c.heroineLastRaw;
    Which_Level = 9; // a value no roll writes, so an untouched Which_Level shows
    // 73 is the frame of a four. The rows with 0 steps expect it to survive, which proves that
    // such a roll does not write the die's frame.
    Ls_Dice_Counter = Ls_Small_Dice_Number = 73;
    random.script(c.draws);

    const Roll roll = rollDie(random);

    // Catches a cat's roll that redraws when it should not, or that leaves out its redraw.
    EXPECT_EQ(random.drawCount(), c.draws.size());
    EXPECT_EQ(roll.steps, c.steps);
    EXPECT_EQ(roll.claimedStation, c.claimedStation);
    EXPECT_EQ(Which_Level, c.whichLevel);
    EXPECT_EQ(Ls_Dice_Counter, c.diceCounter);
    EXPECT_EQ(roll.endFrame, c.diceCounter);
    EXPECT_EQ(Ls_Small_Dice_Number, c.diceCounter);
    const bool heroine = c.turn == kHeroinesTurn;
    EXPECT_EQ(roll.figure, heroine ? Figure::Heroine : Figure::Cat);
    // A roll moves the target of the figure whose turn it is; the other figure's target must not
    // change.
    EXPECT_EQ(Char1_Dice_Counter[kWalkTarget], c.heroineAt + (heroine ? c.steps : 0));
    EXPECT_EQ(Char2_Dice_Counter[kWalkTarget], c.catAt + (heroine ? 0 : c.steps));
    // What is kept is the drawn value, not the steps, because it caps the cat's next redraw. The
    // cat's own roll must leave it alone.
    EXPECT_EQ(Random_Dice_Number_Char1, heroine ? roll.drawn : c.heroineLastRaw);
    // The station is claimed by the roll itself, before the heroine has walked there.
    if (c.claimedStation != 0) {
        EXPECT_EQ(IsView_Selected[c.claimedStation], 1);
    }
}

constexpr int H = kHeroinesTurn;
constexpr int C = kCatsTurn;

// The heroine is cut at the first unclaimed station on her way: from 10 a six would reach 16, but
// station 1 on tile 13 leaves 3 steps. The cat ignores stations. Once the heroine is on the board
// and the cat's first draw fits before tile 100, the cat draws again on as many faces as her last
// raw roll: with a last raw roll of 4, the second draw 4002 gives 3. A first draw that overshoots
// is cut without a redraw, so a three from 98 becomes 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, RollTable,
    ::testing::Values(
        // name, turn, heroine at, cat at, claimed, heroine's last raw, draws, steps, station, level, frame
        RollCase{"SixFromTenIsCutToStationOne", H, 10, 0, {}, 0, {drawFor(6)}, 3, 1, 1, 49},
        RollCase{"ThreeFromTenEndsOnStationOneUncut", H, 10, 0, {}, 0, {drawFor(3)}, 3, 1, 1, 49},
        RollCase{"FiveFromThirtyIsCutToStationTwo", H, 30, 0, {1}, 0, {drawFor(5)}, 3, 2, 2, 49},
        RollCase{"SixFromThirteenPassesNothing", H, 13, 0, {1}, 0, {drawFor(6)}, 6, 0, 9, 121},
        RollCase{"AClaimedStationIsSkipped", H, 42, 0, {1, 2, 3}, 0, {drawFor(6)}, 6, 0, 9, 121},
        RollCase{"SixFromNinetyFiveStopsOnTheLastStation",
                 H,
                 95,
                 0,
                 {1, 2, 3, 4, 5, 6},
                 0,
                 {drawFor(6)},
                 5,
                 7,
                 7,
                 97},
        RollCase{"HeroineOnAClaimedLastTileStaysThere",
                 H,
                 100,
                 0,
                 {1, 2, 3, 4, 5, 6, 7},
                 0,
                 {drawFor(4)},
                 0,
                 0,
                 9,
                 73},
        RollCase{"CatsFirstRollIsPlain", C, 0, 0, {}, 0, {drawFor(5)}, 5, 0, 9, 97},
        RollCase{"HeroinesOneForcesTheCatToOne", C, 5, 3, {}, 1, {drawFor(6), drawFor(1, 1)}, 1, 0, 9, 1},
        RollCase{"CatRedrawsUpToTheHeroinesRoll", C, 5, 3, {}, 4, {drawFor(6), drawFor(3, 4)}, 3, 0, 9, 49},
        RollCase{"CatOnNinetyEightRedrawsFiveAndEndsOnTheLastTile",
                 C,
                 40,
                 98,
                 {},
                 6,
                 {drawFor(1), drawFor(5)},
                 2,
                 0,
                 9,
                 25},
        RollCase{"CatOnNinetyEightOverrollsWithoutRedraw", C, 40, 98, {}, 6, {drawFor(3)}, 2, 0, 9, 25},
        RollCase{
            "CatOnTheLastTileRollsZeroAndTheDieKeepsItsFace", C, 40, 100, {}, 6, {drawFor(2)}, 0, 0, 9, 73},
        RollCase{"CatWithoutAHeroineRollRedrawsOnAWholeDie",
                 C,
                 5,
                 3,
                 {},
                 0,
                 {drawFor(2), drawFor(6)},
                 6,
                 0,
                 9,
                 121}),
    [](const ::testing::TestParamInfo<RollCase>& testInfo) { return testInfo.param.name; });

// Collects each step and, as the last entry, the arrival, so a walk of 3 tiles gives 4 entries.
// The limit of 200 lies above the 101 calls of the longest walk and keeps a walk that never
// arrives from hanging the test.
std::vector<WalkStep> walkHeroineToTheEnd(bool stationFlag) {
    std::vector<WalkStep> steps;
    do
        steps.push_back(walkHeroine(stationFlag));
    while (steps.back().result == WalkResult::Stepped && steps.size() < 200);
    return steps;
}

TEST_F(BoardRules, HeroineWalksTileByTileThenHandsTheTurnToTheCat) {
    standOn(Char1_Dice_Counter, 14);
    Char1_Dice_Counter[kWalkTarget] = 17;

    const std::vector<WalkStep> steps = walkHeroineToTheEnd(false);

    ASSERT_EQ(steps.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(steps[i].result, WalkResult::Stepped);
        EXPECT_EQ(steps[i].tile, 15 + i);
    }
    // The fourth call moves nothing: it reports tile 17 again and passes the turn.
    EXPECT_EQ(steps[3].result, WalkResult::CatsTurnNext);
    EXPECT_EQ(steps[3].tile, 17);
    EXPECT_EQ(Which_Char_Turn, kCatsTurn);
}

// The flag is passed with each call but counts on arrival alone: the step from 12 to 13 is still a
// plain step.
TEST_F(BoardRules, HeroineArrivingWithTheStationFlagOpensTheStation) {
    Char1_Dice_Counter[kWalkTarget] = 13;
    Char1_Dice_Counter[kWalkReached] = 12;

    EXPECT_EQ(walkHeroine(true).result, WalkResult::Stepped);
    const WalkStep arrival = walkHeroine(true);

    EXPECT_EQ(arrival.result, WalkResult::OpenStation);
    EXPECT_EQ(Which_Char_Turn, kCatsTurn); // the board shown after the mini-game starts with the cat
}

TEST_F(BoardRules, CatWalksThenHandsTheTurnBack) {
    Which_Char_Turn = kCatsTurn;
    Char2_Dice_Counter[kWalkTarget] = 2;

    EXPECT_EQ(walkCat().tile, 1);
    EXPECT_EQ(walkCat().tile, 2);
    // The cat already stands on its target here, yet the turn stays with it until the arrival call
    // below.
    EXPECT_EQ(Which_Char_Turn, kCatsTurn);
    const WalkStep arrival = walkCat();

    EXPECT_EQ(arrival.result, WalkResult::HeroinesTurnNext);
    EXPECT_EQ(arrival.tile, 2);
    EXPECT_EQ(Which_Char_Turn, kHeroinesTurn);
    EXPECT_EQ(Char1_Dice_Counter[kWalkReached], 0);
}

// The order of the taps matters: the accepted tap on 20 marks the tile as done, and that mark
// makes the same tap fail the second time. Tiles 0, -1 and 101 lie off the path and must be
// refused too.
TEST_F(BoardRules, OnlyTheTargetTileStartsTheHeroinesWalkAndOnlyOnce) {
    standOn(Char1_Dice_Counter, 20);
    struct Tap {
        int turn;
        int tile;
        bool accepted;
    };
    for (const Tap& tap :
         {Tap{kCatsTurn, 20, false}, Tap{kHeroinesTurn, 19, false}, Tap{kHeroinesTurn, 0, false},
          Tap{kHeroinesTurn, -1, false}, Tap{kHeroinesTurn, 101, false}, Tap{kHeroinesTurn, 20, true},
          Tap{kHeroinesTurn, 20, false}}) {
        Which_Char_Turn = tap.turn;
        EXPECT_EQ(acceptHeroineTileTap(tap.tile), tap.accepted)
            << "turn " << tap.turn << " tile " << tap.tile;
    }
    EXPECT_TRUE(Ls_Nunmber_Done[20]);
    EXPECT_FALSE(Ls_Nunmber_Done[19]);
}

TEST_F(BoardRules, ReachingTheLastTileResetsTheBoardBeforeTheKitchenOpens) {
    standOn(Char1_Dice_Counter, 97);
    standOn(Char2_Dice_Counter, 60);
    claim({1, 2, 3, 4, 5, 6});
    // A mark left from an earlier turn, so that the reset can be seen to clear more than the last
    // tile.
    Ls_Nunmber_Done[97] = true;
    random.script({drawFor(3)});

    const Roll roll = rollDie(random);
    ASSERT_EQ(roll.claimedStation, 7);
    ASSERT_TRUE(acceptHeroineTileTap(100));
    const std::vector<WalkStep> steps = walkHeroineToTheEnd(true);
    ASSERT_EQ(steps.back().result, WalkResult::OpenStation);

    EXPECT_EQ(enterStationMiniGame(), MiniGame::Phase8);
    // The level outlives the reset, while the turn, which the arrival had given to the cat, goes
    // back to the heroine.
    EXPECT_EQ(Which_Level, 7);
    EXPECT_EQ(Which_Char_Turn, kHeroinesTurn);
    for (int* record : {Char1_Dice_Counter, Char2_Dice_Counter}) {
        EXPECT_EQ(record[kWalkTarget], 0);
        EXPECT_EQ(record[kWalkReached], 0);
    }
    for (int station = 1; station <= kStationCount; ++station)
        EXPECT_EQ(IsView_Selected[station], 0) << station;
    EXPECT_FALSE(Ls_Nunmber_Done[97]);
    EXPECT_FALSE(Ls_Nunmber_Done[100]);
}

TEST_F(BoardRules, AStationClaimedOnABoardLeftBeforeArrivalStaysClaimedAndSilent) {
    standOn(Char1_Dice_Counter, 10);
    // The first draw is cut to 3 and claims station 1; the second is for the roll made from tile
    // 13.
    random.script({drawFor(6), drawFor(4)});
    ASSERT_EQ(rollDie(random).claimedStation, 1);
    ASSERT_TRUE(acceptHeroineTileTap(13));
    walkHeroine(true); // one step, then the board is left: the new board has no station flag

    const std::vector<WalkStep> steps = walkHeroineToTheEnd(false);
    EXPECT_EQ(steps.back().tile, 13);
    EXPECT_EQ(steps.back().result, WalkResult::CatsTurnNext);
    EXPECT_EQ(IsView_Selected[1], 1);

    // Skips the cat's turn, so that the next roll is the heroine's.
    Which_Char_Turn = kHeroinesTurn;
    const Roll next = rollDie(random); // 13 + 4 passes tile 13 again without claiming it
    EXPECT_EQ(next.claimedStation, 0);
    EXPECT_EQ(Char1_Dice_Counter[kWalkTarget], 17);
}

TEST_F(BoardRules, TheLastTileEndsTheGameEvenWhenItsBoardWasLeftOnTheWay) {
    standOn(Char1_Dice_Counter, 96);
    claim({1, 2, 3, 4, 5, 6});
    // The six from 96 is cut to 4 and claims station 7. The two is then rolled from the target,
    // 100, not from the reached tile 96, so it adds nothing.
    random.script({drawFor(6), drawFor(2)});
    ASSERT_EQ(rollDie(random).claimedStation, 7);
    // The board is left before the tap; the new board invites her to roll again.
    const Roll again = rollDie(random);
    EXPECT_EQ(again.steps, 0);
    EXPECT_EQ(Char1_Dice_Counter[kWalkTarget], 100);

    ASSERT_TRUE(acceptHeroineTileTap(100));
    // Four steps and the arrival. Tile 100 opens its station even without the flag; on tile 13 the
    // same walk would just pass the turn to the cat.
    const std::vector<WalkStep> steps = walkHeroineToTheEnd(false);
    EXPECT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps.back().result, WalkResult::OpenStation);
    EXPECT_EQ(Which_Level, 7);
    EXPECT_EQ(enterStationMiniGame(), MiniGame::Phase8);
    EXPECT_EQ(Char1_Dice_Counter[kWalkTarget], 0);
}

// Sets values that differ from what a reset writes, then checks both groups: the turn and the view
// counters start over, while the sound and screen settings, the level, the die's frame and the
// last raw roll stay.
TEST_F(BoardRules, BoardResetKeepsWhatIsNotTheGamesOwn) {
    music = 0;
    effects = 0;
    isIphone5 = true;
    I5_Width = 132;
    Which_Level = 7;
    Ls_Dice_Counter = Ls_Small_Dice_Number = 97;
    Random_Dice_Number_Char1 = 5;
    isLevelScreen = true;
    Which_Char_Turn = kCatsTurn;
    Phs1_Which_Item = Phs2_View_Counter = Phs3_View_Counter = Phs4_View_Counter = 3;
    Phs7_View_Counter = Phs8_View_Counter = Phs8_Which_Fruit_Flavor = 4;

    resetBoard();

    EXPECT_EQ(Which_Char_Turn, kHeroinesTurn);
    EXPECT_EQ(Phs1_Which_Item + Phs2_View_Counter + Phs3_View_Counter + Phs4_View_Counter, 0);
    EXPECT_EQ(Phs7_View_Counter, 1);
    EXPECT_EQ(Phs8_View_Counter, 1);
    EXPECT_EQ(Phs8_Which_Fruit_Flavor, 1);
    EXPECT_EQ(music + effects, 0);
    EXPECT_TRUE(isIphone5);
    EXPECT_EQ(I5_Width, 132);
    EXPECT_EQ(Which_Level, 7);
    EXPECT_EQ(Ls_Dice_Counter, 97);
    EXPECT_EQ(Ls_Small_Dice_Number, 97);
    EXPECT_EQ(Random_Dice_Number_Char1, 5);
    EXPECT_TRUE(isLevelScreen);
}

TEST_F(BoardRules, EachStationOpensItsMiniGameAndOnlyTheLastResetsTheBoard) {
    const MiniGame byLevel[] = {MiniGame::None,   MiniGame::Phase2, MiniGame::Phase3,
                                MiniGame::Phase4, MiniGame::Phase5, MiniGame::Phase6,
                                MiniGame::Phase7, MiniGame::Phase8, MiniGame::None};
    for (int level = -1; level <= 8; ++level) {
        // -1 is handled apart because it would index before the table. Levels 0 and 8 are the
        // first values outside the stations on either side.
        const MiniGame expected = level < 0 ? MiniGame::None : byLevel[level];
        EXPECT_EQ(miniGameForLevel(level), expected) << level;

        // Placed anew in each round, because level 7 resets the position to 0 and the round after
        // it expects 50 again.
        standOn(Char1_Dice_Counter, 50);
        Which_Level = level;
        EXPECT_EQ(enterStationMiniGame(), expected) << level;
        EXPECT_EQ(Char1_Dice_Counter[kWalkTarget], level == 7 ? 0 : 50) << level;
        EXPECT_EQ(Which_Level, level);
    }
}

TEST(BoardTables, StationsAndDieFrames) {
    // Indexed by station number; the zeros at both ends stand for numbers without a station.
    const int tiles[] = {0, 13, 33, 44, 53, 65, 86, 100, 0};
    for (int station = 0; station <= 8; ++station)
        EXPECT_EQ(stationTile(station), tiles[station]) << station;
    EXPECT_EQ(stationTile(-1), 0);
    // The table read the other ways: by tile (a tile without a station has none) and by mini-game.
    for (int tile = 0; tile <= kLastTile + 1; ++tile) {
        // Searches entries 1 to 7 alone, so the zeros at the ends cannot match tile 0. The
        // distance from the start is the station number: tile 44 is found at index 3.
        const int* at = std::find(tiles + 1, tiles + 8, tile);
        EXPECT_EQ(stationAtTile(tile), at == tiles + 8 ? 0 : static_cast<int>(at - tiles)) << tile;
    }
    for (int station = 1; station <= kStationCount; ++station)
        EXPECT_EQ(stationOfMiniGame(miniGameForLevel(station)), station) << station;
    EXPECT_EQ(stationOfMiniGame(MiniGame::None), 0);
    const int frames[] = {1, 25, 49, 73, 97, 121};
    for (int face = 1; face <= 6; ++face)
        EXPECT_EQ(dieEndFrame(face), frames[face - 1]) << face;
    // Faces outside 1 to 6 are clamped to the nearest end frame.
    EXPECT_EQ(dieEndFrame(0), 1);
    EXPECT_EQ(dieEndFrame(7), 121);
}

} // namespace
} // namespace game
