/*
 * Plays the chocolate decorating game with simulated fingers on a driven clock, and checks where
 * dropped pieces end up, how one chocolate leads to the next and which touches are refused. Every
 * test gets its layer from showChocolate, which sets the global chocolate counter, builds the
 * scene and clears the popup away. Pieces are then moved with dragPieceTo and placePiece, or with
 * single touches where something must be checked while a finger is down. Times after a finished
 * chocolate are counted from the start of its completion sound.
 */
#include "game/minigames/Phase2.h"

#include "game/board/LevelScreen.h"
#include "game/common/SceneHelpers.h"
#include "game/minigames/MiniGameFixture.h"
#include "game/screens/ExitPopUp.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using testing::kEndSeconds;

class Phase2Test : public ::testing::Test, public testing::MiniGameTest {
  protected:
    // Chocolate `c`, ready for drags: the first one's popup is skipped and gone.
    Phase2* showChocolate(int c) {
        // The counter holds the number of the chocolate before and the new scene steps it on: 0
        // brings the first chocolate and reads 1 while that one is played.
        Phs1_Which_Item = c - 1;
        Phase2* game = show<Phase2>(Phase2::createScene());
        advanceTo(driver.time() + 2.1);
        // Only the first chocolate opens with a task popup; on the second taskPopup() is null, so
        // the skip button may be asked for only here.
        if (c == 1) {
            tapOn(game->taskPopup()->skipButton());
            // Runs through the whole closing of the popup with 0.1 s to spare, so that the first
            // drag finds the game ready.
            driver.advance(0.2 + kEndSeconds + CharacterPopup::kEndExtraSeconds + 0.1);
        }
        return game;
    }

    // Drags piece k from the panel so that it comes to lie at `point` (layer space); the piece rides
    // 80 units above the finger.
    void dragPieceTo(Phase2* game, int piece, eng::Vec2 point) {
        // The finger has to let go 80 units below the target: for a shadow at (587, 400) that is
        // (587, 320).
        driver.drag(centreOf(game->panelPiece(piece)), onScreen(game, point - eng::Vec2(0, 80)), 0.3);
    }
    void placePiece(Phase2* game, int piece) {
        dragPieceTo(game, piece, game->shadowPosition(piece));
        driver.step();
    }
};

TEST_F(Phase2Test, DropsAreJudgedByTheirDistanceToTheShadows) {
    struct Drop {
        const char* what;
        eng::Vec2 offset; // from piece 5's own shadow at design (587, 400); the other shadows are far
        bool placed;
        bool corrected;
    };
    // The rows bracket two limits: between 29 and 31 units a drop stops being placed, between 59
    // and 61 it stops being corrected. The last offset is (-161, 124), about 203 units from the
    // piece's own shadow, yet it is corrected because it lies on another one.
    const Drop drops[] = {
        {"29 from its shadow", {29, 0}, true, false},
        {"31 from its shadow", {31, 0}, false, true},
        {"59 from its shadow", {0, -59}, false, true},
        {"61 from its shadow, far from all", {61, 0}, false, false},
        {"on piece 8's shadow", eng::Vec2(426, 524) - eng::Vec2(587, 400), false, true},
    };
    for (const Drop& drop : drops) {
        SCOPED_TRACE(drop.what);
        // Globals such as Phs1_Which_Item outlive a scene, so each row starts again from fresh
        // process state.
        testing::resetProcessForScenes();
        Phase2* game = showChocolate(3);
        driver.sounds().clear();
        // Fixes the next random draw, so that the praise or correction voice can be expected by
        // its file name.
        driver.random().script({1});

        dragPieceTo(game, 5, game->shadowPosition(5) + drop.offset);
        EXPECT_EQ(game->placedCount(), drop.placed ? 1 : 0);
        EXPECT_EQ(timesPlayed("object put.mp3"), drop.placed ? 1 : 0);
        EXPECT_EQ(timesPlayed("good job.mp3"), drop.placed ? 1 : 0);
        EXPECT_EQ(timesPlayed("wrong object put.mp3"), drop.corrected ? 1 : 0);
        EXPECT_EQ(timesPlayed("no no.mp3"), drop.corrected ? 1 : 0);
        // Both kinds of failed drop send the piece back; the correction sounds join in only near a
        // shadow.
        EXPECT_EQ(timesPlayed("object back to place.mp3"), drop.placed ? 0 : 1);
        EXPECT_EQ(game->selectedPiece(), 0);
        if (drop.placed) {
            EXPECT_EQ(game->movingPiece(5)->getPosition(), game->shadowPosition(5));
            EXPECT_FALSE(game->shadow(5)->isVisible());
            continue;
        }
        EXPECT_FALSE(deliveryEnabled()) << "a return rests input for 0.5 s";
        // The piece is home within 0.25 s, before the rest is over. The next 0.3 s bring the total
        // to 0.55 s, just past the 0.5 s.
        driver.advance(0.25);
        EXPECT_EQ(game->movingPiece(5)->getPosition(), Phase2::placeholderPoint());
        EXPECT_TRUE(game->panelPiece(5)->isVisible());
        driver.advance(0.3);
        EXPECT_TRUE(deliveryEnabled());
        placePiece(game, 5);
        EXPECT_EQ(game->placedCount(), 1) << "a returned piece can be placed afterwards";
    }
}

TEST_F(Phase2Test, APlacedPieceCannotBePickedAgainAndItsShadowNeverBlinksAgain) {
    Phase2* game = showChocolate(2);
    placePiece(game, 1);
    ASSERT_EQ(game->placedCount(), 1);
    driver.advance(1.0); // the blink begun during its drag ends

    driver.tap(onScreen(game, game->panelSlot(1)));
    EXPECT_EQ(game->selectedPiece(), 0);
    // The one tap sound belongs to the drag that placed the piece; a second would mean that the
    // emptied slot still answers.
    EXPECT_EQ(timesPlayed("object tap.mp3"), 1);

    // The finger stays down through the checks, because the outline is looked at while the piece
    // is held.
    driver.touchDown(centreOf(game->panelPiece(2)));
    driver.advance(0.2);
    EXPECT_EQ(game->selectedPiece(), 2);
    EXPECT_GT(game->shadow(2)->getNumberOfRunningActions(), 0u) << "the target outline blinks";
    EXPECT_EQ(game->shadow(1)->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(game->shadow(1)->isVisible());
    driver.touchUp(centreOf(game->panelPiece(2)));
}

TEST_F(Phase2Test, TheFirstChocolateEndsAfterFivePlacementsAndTheSecondFollowsWithItsOwnVoice) {
    Phase2* game = showChocolate(1);
    ASSERT_EQ(game->pieceCount(), 6);
    EXPECT_EQ(game->placedCount(), 1) << "the empty slot counts as placed";
    // Piece 4 is left out because its slot is the empty one: 1 counted from the start and 5 placed
    // make the 6 of pieceCount().
    for (int piece : {1, 2, 3, 5}) {
        placePiece(game, piece);
        EXPECT_EQ(timesPlayed("first object complete particle.mp3"), 0);
    }
    placePiece(game, 6);
    EXPECT_EQ(game->placedCount(), 6);
    double complete = lastStart("first object complete particle.mp3");
    ASSERT_GT(complete, 0);

    advanceTo(complete + 1.1);
    Phase2* second = runningLayer<Phase2>();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, game);
    EXPECT_EQ(second->chocolate(), 2);
    EXPECT_EQ(second->pieceCount(), 8);
    EXPECT_EQ(second->taskPopup(), nullptr);
    EXPECT_FALSE(Is_Char_Popup);
    EXPECT_TRUE(second->levelButton()->isVisible());

    advanceTo(complete + 2.2);
    EXPECT_AT(lastStart("Heres another chocolate to decorate.mp3"), complete + 2.0);
    EXPECT_EQ(timesPlayed("decorate the chocolates.mp3"), 1) << "no task popup on the second chocolate";
}

TEST_F(Phase2Test, YesWhileTheNextChocolateIsDueStillLeadsToTheBoard) {
    Phase2* game = showChocolate(1);
    for (int piece : {1, 2, 3, 5, 6})
        placePiece(game, piece);
    // The popup opens 0.05 s before the next chocolate is due: after Yes that is sooner than the
    // popup's own 0.1 s to the board.
    advanceTo(lastStart("first object complete particle.mp3") + 0.75);
    tapOn(game->levelButton());
    driver.advance(0.3);
    ASSERT_EQ(countChildren<ExitPopUp>(game), 1);
    // Much longer than the 0.05 s that were left, so a wait that still ran under the popup would
    // have changed the scene by now.
    driver.advance(2.0);
    EXPECT_EQ(runningLayer<Phase2>(), game) << "the wait for the next chocolate is frozen";

    // The cast is unchecked: it relies on the popup being the child added last.
    tapOn(static_cast<ExitPopUp*>(game->getChildren().back().get())->yesButton());
    driver.advance(1.5);
    EXPECT_EQ(runningLayer<Phase2>(), nullptr);
    EXPECT_NE(runningLayer<LevelScreen>(), nullptr);
    EXPECT_EQ(Phs1_Which_Item, 1) << "no second chocolate was begun";
}

TEST_F(Phase2Test, TheLevelButtonHidesWhileAPieceIsDraggedAndComesBackOnRelease) {
    Phase2* game = showChocolate(2);
    ASSERT_TRUE(game->levelButton()->isVisible());
    eng::Vec2 from = centreOf(game->panelPiece(3));
    // The touches are sent one by one instead of through dragPieceTo, since the button must be
    // looked at before the finger lifts.
    driver.touchDown(from);
    driver.step();
    driver.touchMove(from + eng::Vec2(0, 100));
    EXPECT_FALSE(game->levelButton()->isVisible());
    driver.step();
    driver.touchUp(from + eng::Vec2(0, 100));
    EXPECT_TRUE(game->levelButton()->isVisible());
}

TEST_F(Phase2Test, ASecondFingerNeitherTakesAPieceNorMovesTheDraggedOneNorOpensThePausePopup) {
    Phase2* game = showChocolate(2);
    // Taken before the drag, during which the button is hidden.
    eng::Vec2 levelButton = centreOf(game->levelButton());
    driver.touchDown(centreOf(game->panelPiece(1)), 0);
    driver.step();
    driver.touchDown(centreOf(game->panelPiece(2)), 1);
    driver.touchMove(centreOf(game->panelPiece(2)) + eng::Vec2(0, 300), 1);
    driver.touchUp(centreOf(game->panelPiece(2)) + eng::Vec2(0, 300), 1);
    driver.touchDown(levelButton, 2);
    driver.touchUp(levelButton, 2);
    driver.advance(0.5);
    EXPECT_EQ(game->selectedPiece(), 1);
    EXPECT_TRUE(game->panelPiece(2)->isVisible());
    EXPECT_EQ(countChildren<ExitPopUp>(game), 0);

    // The first finger still owns its piece after the others have come and gone, and can finish
    // the drag as usual.
    driver.touchMove(onScreen(game, game->shadowPosition(1) - eng::Vec2(0, 80)), 0);
    driver.touchUp(onScreen(game, game->shadowPosition(1) - eng::Vec2(0, 80)), 0);
    EXPECT_EQ(game->placedCount(), 1);

    // Now the other way round: the button is pressed first and a second finger reaches for a piece
    // while it is held.
    driver.touchDown(levelButton, 0);
    driver.step();
    driver.touchDown(centreOf(game->panelPiece(2)), 1);
    EXPECT_EQ(game->selectedPiece(), 0) << "no piece is taken while the pause popup opens";
    driver.touchUp(levelButton, 0);
    driver.touchUp(centreOf(game->panelPiece(2)), 1);
}

TEST_F(Phase2Test, TheThirdChocolateEndsWithTheBurstTheThanksAndThePulsingLevelButton) {
    Phase2* game = showChocolate(3);
    for (int piece = 1; piece <= 8; ++piece)
        placePiece(game, piece);
    double complete = lastStart("third object complete particle.mp3");
    ASSERT_GT(complete, 0);
    EXPECT_FALSE(deliveryEnabled());

    advanceTo(complete + 0.6);
    EXPECT_AT(lastStart("Thank you very much for your help.mp3"), complete + 0.5);
    EXPECT_AT(lastStart("particle.mp3"), complete + 0.5);
    // Input comes back between 3.2 s and 3.45 s after completion, and the button is already
    // pulsing at the later check.
    advanceTo(complete + 3.2);
    EXPECT_FALSE(deliveryEnabled());
    advanceTo(complete + 3.45);
    EXPECT_TRUE(deliveryEnabled());
    EXPECT_NE(game->levelButton()->getActionByTag(kScaleInOutEffectTag), nullptr);
    driver.advance(3);
    EXPECT_EQ(runningLayer<Phase2>(), game) << "the last chocolate stays until the child leaves";
}

} // namespace
} // namespace game
