// The scene driver's own promises: the pack it writes is there before the driver reads it, and a
// scene's autoplay move played through DriverHands reaches the scene.
#include "game/common/SceneDriver.h"

#include "game/app/Scenes.h"
#include "game/common/SceneHelpers.h"
#include "game/minigames/MiniGameFrame.h"
#include "game/screens/ExitPopUp.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class SceneDriverTest : public ::testing::Test, public testing::SceneDriver {
  protected:
    SceneDriverTest() : SceneDriver(testing::ScenePack::Temporary, {{"Extra", {{"Walk", 0.75f}}}}) {}
};

TEST_F(SceneDriverTest, SkeletonsOfTheTemporaryPackLoadWithTheirLengths) {
    eng::Ptr<eng::SkeletonNode> extra = eng::SkeletonNode::create("Extra.json", "Extra.atlas", 1);
    ASSERT_TRUE(extra);
    EXPECT_FLOAT_EQ(GetAnimationDuration(extra.get(), "Walk"), 0.75f);
    eng::Ptr<eng::SkeletonNode> popup = eng::SkeletonNode::create("Popup.json", "Popup.atlas", 1);
    EXPECT_FLOAT_EQ(GetAnimationDuration(popup.get(), "End"), testing::kEndSeconds);
}

TEST_F(SceneDriverTest, AMiniGameWithNothingLeftToPlayLeavesThroughItsLevelButtonAndYes) {
    Phs8_View_Counter = 7; // the kitchen without a step: no task popup and nothing to play
    auto* game = show<MiniGameFrame>(scenes::miniGame(MiniGame::Phase8));
    ASSERT_NE(game, nullptr);
    advanceTo(2.5);
    testing::DriverHands hands(driver);
    game->autoplayMove(hands);
    driver.advance(1.0);
    ASSERT_NE(game->pausePopup(), nullptr) << "the level button opened the pause popup";
    advanceTo(driver.time() + 2.0);
    game->autoplayMove(hands);
    driver.advance(2.0);
    EXPECT_EQ(runningLayer<MiniGameFrame>(), nullptr) << "Yes left for the board";
}

} // namespace
} // namespace game
