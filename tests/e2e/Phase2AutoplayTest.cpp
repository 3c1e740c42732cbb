// The chocolate decoration played through by drags alone, as the heroine's arrival on station 1 opens
// it: the popup speaks to its end, every piece goes onto its own shadow, three chocolates in a row,
// and the level button and the pause popup lead back to the board. On the way it saves a frame of
// each chocolate half done and one complete, under <build>/screenshots/. With tap-to-move, the same
// three chocolates are decorated by two taps a piece.
#include "game/app/GameState.h"
#include "game/app/Scenes.h"
#include "game/board/BoardRules.h"
#include "game/board/LevelScreen.h"
#include "game/common/SceneDriver.h"
#include "game/minigames/CharacterPopup.h"
#include "game/minigames/Phase2.h"
#include "game/platform/RecordingHostBridge.h"
#include "game/screens/ExitPopUp.h"

#include "engine/app/HeadlessDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

using testing::screenshotPath;

class Phase2Autoplay : public ::testing::Test, public testing::SceneDriver {
  protected:
    Phase2Autoplay() : SceneDriver(testing::ScenePack::Default) {}

    Phase2* runningChocolate() { return runningLayer<Phase2>(); }

    // Takes the piece from the panel and lets it go right over its shadow (it rides 80 above the
    // finger).
    void dragOntoItsShadow(Phase2* game, int piece, double seconds = 0.4) {
        eng::Vec2 finger = game->convertToWorldSpace(game->shadowPosition(piece) - eng::Vec2(0, 80));
        driver.drag(centreOf(game->panelPiece(piece)), finger, seconds);
        driver.step(2);
    }

    void captureHalfwayWithAPieceInHand(Phase2* game, int piece, const std::string& name) {
        eng::Vec2 from = centreOf(game->panelPiece(piece));
        eng::Vec2 to = game->convertToWorldSpace(game->shadowPosition(piece) - eng::Vec2(0, 80));
        eng::Vec2 halfway = from + (to - from) * 0.5f;
        driver.touchDown(from);
        driver.step();
        driver.touchMove(halfway);
        driver.step(40);
        EXPECT_TRUE(driver.captureFrame(screenshotPath(name))) << name;
        driver.touchMove(to);
        driver.step();
        driver.touchUp(to);
        driver.step(2);
    }

    // The popup gone, touches on and the last piece settled in the panel.
    bool piecesReadyToDrag(Phase2* game) {
        return waitFor(
            [&] {
                return !Is_Char_Popup && driver.director().isEventDeliveryEnabled() &&
                       game->panelPiece(game->pieceCount())->getNumberOfRunningActions() == 0;
            },
            30);
    }

    void playChocolate(int chocolate) {
        SCOPED_TRACE("chocolate " + std::to_string(chocolate));
        Phase2* game = runningChocolate();
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(game->chocolate(), chocolate);
        ASSERT_TRUE(piecesReadyToDrag(game)) << "the pieces never became ready to drag";

        std::string prefix = "phase2_chocolate" + std::to_string(chocolate);
        int dragged = 0;
        for (int piece = 1; piece <= game->pieceCount(); ++piece) {
            if (game->panelSlot(piece) == Phase2::placeholderPoint())
                continue;
            if (++dragged == 3)
                captureHalfwayWithAPieceInHand(game, piece, prefix + "_midplay.png");
            else
                dragOntoItsShadow(game, piece);
        }
        EXPECT_EQ(game->placedCount(), game->pieceCount());
        driver.step(20);
        EXPECT_TRUE(driver.captureFrame(screenshotPath(prefix + "_complete.png")));
    }

    // Tap-to-move: each piece by a tap on it and a tap on its shadow.
    void playChocolateByTaps(int chocolate) {
        SCOPED_TRACE("chocolate " + std::to_string(chocolate) + " by taps");
        Phase2* game = runningChocolate();
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(game->chocolate(), chocolate);
        ASSERT_TRUE(piecesReadyToDrag(game));
        for (int piece = 1; piece <= game->pieceCount(); ++piece) {
            if (game->panelSlot(piece) == Phase2::placeholderPoint())
                continue;
            driver.tap(centreOf(game->panelPiece(piece)));
            driver.step(5);
            driver.tap(game->convertToWorldSpace(game->shadowPosition(piece)));
            driver.step(2);
        }
        EXPECT_EQ(game->placedCount(), game->pieceCount());
    }
};

TEST_F(Phase2Autoplay, WithTapToMoveThreeChocolatesAreDecoratedByTwoTapsAPiece) {
    Tap_To_Move = true;
    driver.runScene(scenes::miniGame(MiniGame::Phase2));
    driver.step();
    driver.advance(2.5);
    ASSERT_TRUE(runningChocolate() && runningChocolate()->taskPopup());
    tapOn(runningChocolate()->taskPopup()->skipButton());
    for (int chocolate = 1; chocolate <= 3; ++chocolate) {
        ASSERT_TRUE(
            waitFor([&] { return runningChocolate() && runningChocolate()->chocolate() == chocolate; }, 3));
        playChocolateByTaps(chocolate);
    }
    EXPECT_EQ(driver.sounds().timesPlayed("object back to place.mp3"), 0) << "every drop was right";
    EXPECT_EQ(driver.sounds().timesPlayed("object put.mp3"), 5 + 8 + 8);
    EXPECT_TRUE(waitFor([&] { return timesPlayed("Thank you very much for your help.mp3") == 1; }, 3));
}

TEST_F(Phase2Autoplay, ThreeChocolatesByDragsAloneAndBackToTheBoard) {
    // The heroine's last step onto station 1, which her roll had claimed.
    Char1_Dice_Counter[kWalkTarget] = stationTile(1);
    Char1_Dice_Counter[kWalkReached] = stationTile(1) - 1;
    IsView_Selected[1] = 1;
    Which_Level = 1;
    WalkStep step;
    do
        step = walkHeroine(true);
    while (step.result == WalkResult::Stepped);
    ASSERT_EQ(step.result, WalkResult::OpenStation);
    driver.runScene(scenes::miniGame(enterStationMiniGame()));
    driver.step();
    driver.advance(4.0);
    EXPECT_TRUE(driver.captureFrame(screenshotPath("phase2_task_popup.png")));

    playChocolate(1);
    ASSERT_TRUE(waitFor([&] { return runningChocolate() && runningChocolate()->chocolate() == 2; }, 3));
    playChocolate(2);
    ASSERT_TRUE(waitFor([&] { return runningChocolate() && runningChocolate()->chocolate() == 3; }, 3));
    playChocolate(3);

    EXPECT_EQ(driver.sounds().timesPlayed("object back to place.mp3"), 0) << "every drop was right";
    EXPECT_EQ(driver.sounds().timesPlayed("object put.mp3"), 5 + 8 + 8);
    Phase2* last = runningChocolate();
    ASSERT_TRUE(waitFor([&] { return driver.director().isEventDeliveryEnabled(); }, 5));
    EXPECT_EQ(driver.sounds().timesPlayed("Thank you very much for your help.mp3"), 1);
    driver.tap(centreOf(last->levelButton()));
    ExitPopUp* popup = nullptr;
    ASSERT_TRUE(waitFor(
        [&] {
            popup = dynamic_cast<ExitPopUp*>(last->getChildren().back().get());
            return popup != nullptr;
        },
        1));
    driver.advance(1.1); // the popup's back key and buttons settle
    host.clear();
    driver.tap(centreOf(popup->yesButton()));
    ASSERT_TRUE(waitFor([&] { return host.wasAsked("showInterstitialAd"); }, 2));
    driver.advance(0.5);

    eng::Scene* scene = driver.runningScene();
    ASSERT_TRUE(scene && scene->getChildrenCount() > 0);
    EXPECT_NE(dynamic_cast<LevelScreen*>(scene->getChildren().front().get()), nullptr)
        << "Yes leads to the board";
    EXPECT_EQ(Which_Char_Turn, kCatsTurn) << "the board goes on with the cat's turn";
}

TEST_F(Phase2Autoplay, ItsOwnAutoplayErrsLikeAChildAndStillFinishesTheThreeChocolates) {
    driver.runScene(scenes::miniGame(MiniGame::Phase2));
    testing::DriverHands hands(driver, /*mistakes*/ true, /*seed*/ 3);
    ASSERT_TRUE(autoplayUntil([&] { return runningLayer<LevelScreen>() != nullptr; }, 300, hands))
        << "the chocolates never led back to the board";
    EXPECT_EQ(Phs1_Which_Item, 3);
    EXPECT_EQ(driver.sounds().timesPlayed("Thank you very much for your help.mp3"), 1);
    EXPECT_GT(driver.sounds().timesPlayed("wrong object put.mp3"), 0) << "a drop beside a shadow came back";
}

} // namespace
} // namespace game
