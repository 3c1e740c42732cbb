// Whole games of the board rules alone, driven the way the board scene drives them.
#include "game/board/BoardRules.h"

#include "game/app/GameState.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

constexpr int kGames = 10000;
constexpr int kTurnLimit = 1000; // far more than any game needs: the heroine gains a tile a turn

struct PlayedGame {
    std::vector<int> stationStops; // tiles of the stations whose mini-game opened, in order
    int highestTarget = 0;
    int catRollsAboveHeroinesRaw = 0;
    bool ended = false;
};

int highestTarget() {
    return std::max(Char1_Dice_Counter[kWalkTarget], Char2_Dice_Counter[kWalkTarget]);
}

// `leaveOneIn` > 0: after a heroine's roll the child leaves the board (home button and back through
// the title) with a chance of one in that many; the new board forgets the station flag and invites
// her to roll again.
PlayedGame playGame(eng::Random& random, uint32_t leaveOneIn) {
    PlayedGame game;
    resetGameStateToProcessStart();
    for (int turn = 0; turn < kTurnLimit && !game.ended; ++turn) {
        if (isCatsTurn()) {
            const bool heroineOnBoard = Char1_Dice_Counter[kWalkTarget] >= 1;
            const Roll roll = rollDie(random);
            if (heroineOnBoard && roll.steps > Random_Dice_Number_Char1)
                ++game.catRollsAboveHeroinesRaw;
            game.highestTarget = std::max(game.highestTarget, highestTarget());
            while (walkCat().result == WalkResult::Stepped) {
            }
            continue;
        }
        const Roll roll = rollDie(random);
        game.highestTarget = std::max(game.highestTarget, highestTarget());
        if (leaveOneIn > 0 && random.next() % leaveOneIn == 0)
            continue;
        const bool stationFlag = roll.claimedStation != 0;
        if (!acceptHeroineTileTap(Char1_Dice_Counter[kWalkTarget]))
            break; // the child could not send her anywhere: the game is stuck
        WalkStep step;
        while ((step = walkHeroine(stationFlag)).result == WalkResult::Stepped) {
        }
        if (step.result == WalkResult::OpenStation) {
            game.stationStops.push_back(step.tile);
            game.ended = enterStationMiniGame() == MiniGame::Phase8;
        }
    }
    return game;
}

TEST(BoardGames, HeroineStopsOnEveryStationOnceInOrderAndEveryGameEnds) {
    const std::vector<int> allStations = {13, 33, 44, 53, 65, 86, 100};
    eng::Random random(2024);
    for (int i = 0; i < kGames; ++i) {
        const PlayedGame game = playGame(random, 0);
        ASSERT_TRUE(game.ended) << "game " << i;
        ASSERT_EQ(game.stationStops, allStations) << "game " << i;
        ASSERT_LE(game.highestTarget, kLastTile) << "game " << i;
        ASSERT_EQ(game.catRollsAboveHeroinesRaw, 0) << "game " << i;
    }
    resetGameStateToProcessStart();
}

TEST(BoardGames, LeavingTheBoardSkipsStationsButEveryGameStillEndsOnTheLastTile) {
    eng::Random random(77);
    for (int i = 0; i < kGames; ++i) {
        const PlayedGame game = playGame(random, 4);
        ASSERT_TRUE(game.ended) << "game " << i;
        ASSERT_FALSE(game.stationStops.empty());
        EXPECT_EQ(game.stationStops.back(), kLastTile) << "game " << i;
        for (size_t k = 1; k < game.stationStops.size(); ++k)
            ASSERT_LT(game.stationStops[k - 1], game.stationStops[k]) << "game " << i;
        ASSERT_LE(game.highestTarget, kLastTile) << "game " << i;
    }
    resetGameStateToProcessStart();
}

} // namespace
} // namespace game
