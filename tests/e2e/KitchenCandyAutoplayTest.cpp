// The whole candy kitchen played by the autoplay, as a child would, from the station: mixing, the stove
// (run too long once), the moulds, the fridge (opened too late once), the candy painted in a few
// colours and saved, a face put on, the celebration, and the pause popup back to the board, which
// starts a new game. On the way it saves the painted candy, the decorated candy and the saved picture
// under <source>/build/screens/.
#include "game/app/GameState.h"
#include "game/app/Scenes.h"
#include "game/board/BoardRules.h"
#include "game/board/LevelScreen.h"
#include "game/minigames/KitchenCandy.h"
#include "game/minigames/Phase8.h"
#include "tests/game/common/SceneDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace game {
namespace {

std::string screenPath(const std::string& name) {
    return std::string(LV_SOURCE_DIR) + "/build/screens/" + name;
}

class KitchenCandyAutoplay : public ::testing::Test, public testing::SceneDriver {
  protected:
    KitchenCandyAutoplay() : SceneDriver(testing::ScenePack::Default) {}

    template <typename Step> Step* runningStep() {
        Phase8* kitchen = runningLayer<Phase8>();
        return kitchen ? dynamic_cast<Step*>(kitchen->step()) : nullptr;
    }
};

TEST_F(KitchenCandyAutoplay, FromTheStationThroughTheSixStepsToANewBoard) {
    // The heroine has claimed station 7; entering it starts the board afresh, as the kitchen does.
    Which_Level = 7;
    IsView_Selected[7] = 1;
    Char1_Dice_Counter[kWalkReached] = stationTile(7);
    MiniGame kitchenGame = enterStationMiniGame();
    ASSERT_EQ(kitchenGame, MiniGame::Phase8);
    ASSERT_EQ(Phs8_View_Counter, 1) << "the board's reset starts the kitchen at its first step";
    driver.runScene(scenes::miniGame(kitchenGame));
    driver.step();

    testing::DriverHands hands(driver);
    std::set<int> stepsSeen;
    std::set<int> coloursPainted;
    bool paintedShot = false, decoratedShot = false, celebrated = false;
    double until = driver.time() + 420;
    while (!runningLayer<LevelScreen>() && driver.time() < until) {
        driver.advance(0.25);
        if (Phase8* kitchen = runningLayer<Phase8>())
            stepsSeen.insert(kitchen->kitchenStep());
        if (auto* colouring = runningStep<KitchenColouring>()) {
            coloursPainted.insert(colouring->selectedSwatch());
            // The last frame before Next is tapped shows the painted candy.
            if (colouring->nextButton()->isVisible() && !colouring->savedCandy().taken)
                paintedShot = driver.captureFrame(screenPath("kitchen_step5_painted.png"));
        }
        if (auto* decoration = runningStep<KitchenDecoration>()) {
            celebrated = celebrated || decoration->isCompleted();
            if (!decoratedShot && decoration->isCompleted() && deliveryEnabled()) {
                EXPECT_TRUE(driver.captureFrame(screenPath("kitchen_step6_decorated.png")));
                decoratedShot = true;
            }
        }
        if (!deliveryEnabled() || driver.director().isInTransition() ||
            driver.director().isSceneSwitchPending())
            continue;
        if (auto* game = runningLayer<MiniGameFrame>())
            game->autoplayMove(hands);
    }

    ASSERT_NE(runningLayer<LevelScreen>(), nullptr) << "the pause popup leads back to the board";
    EXPECT_EQ(stepsSeen, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(timesPlayed("Stove Timer.mp3"), 1) << "the stove ran too long once";
    EXPECT_GE(coloursPainted.size(), 3u) << "a few colours";
    EXPECT_TRUE(paintedShot);
    EXPECT_TRUE(decoratedShot);
    EXPECT_TRUE(celebrated);
    EXPECT_EQ(timesPlayed("particle.mp3"), 1) << "one celebration";
    EXPECT_EQ(timesPlayed("This looks delicious.mp3"), 1);

    std::string saved = driver.dataDir() + "/" + kCandyPictureFile;
    ASSERT_TRUE(std::filesystem::exists(saved));
    std::filesystem::create_directories(std::filesystem::path(screenPath("")).parent_path());
    std::filesystem::copy_file(saved, screenPath("Phase8_Candy.png"),
                               std::filesystem::copy_options::overwrite_existing);

    // A new game: nobody on the board, no station claimed, the heroine's turn.
    EXPECT_EQ(Char1_Dice_Counter[kWalkReached], 0);
    EXPECT_EQ(Char2_Dice_Counter[kWalkReached], 0);
    for (int station = 1; station <= 7; ++station)
        EXPECT_EQ(IsView_Selected[station], 0) << "station " << station;
    EXPECT_EQ(Which_Char_Turn, kHeroinesTurn);
}

} // namespace
} // namespace game
