// Tap-to-move: every drag of a piece done by two taps, on the default pack so that every piece has the
// size the child sees. A tap lifts the piece and it shows it is held; a second tap moves it there and
// the scene's own rules judge the drop; a tap on the held piece puts it back. Off, a tap lifts nothing.
#include "game/common/TapToMove.h"
#include "game/common/Layout.h"
#include "game/common/SceneDriver.h"
#include "game/minigames/CharacterPopup.h"
#include "game/minigames/KitchenFridge.h"
#include "game/minigames/KitchenMixing.h"
#include "game/minigames/KitchenMoulds.h"
#include "game/minigames/KitchenStove.h"
#include "game/minigames/Phase2.h"
#include "game/minigames/Phase5.h"
#include "game/minigames/Phase8.h"
#include "game/screens/ExitPopUp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace game {
namespace {

using testing::screenshotPath;

class TapToMoveTest : public ::testing::Test, public testing::SceneDriver {
  protected:
    TapToMoveTest() : SceneDriver(testing::ScenePack::Default) {}

    void resetTo(bool tapToMove) {
        testing::resetProcessForScenes();
        Tap_To_Move = tapToMove;
    }

    // The third chocolate, ready for its pieces.
    Phase2* showChocolate() {
        Phs1_Which_Item = 2;
        Phase2* game = show<Phase2>(Phase2::createScene());
        // The wait is counted from the driver's current time, since one test shows several scenes
        // in a row on the same clock.
        advanceTo(driver.time() + 2.1);
        frame = game;
        return game;
    }
    // A later lollipop puzzle (no popup) with its candies faded in.
    Phase5* showLollipops() {
        Phs2_View_Counter = 1;
        Phase5* game = show<Phase5>(Phase5::createScene());
        advanceTo(driver.time() + 2.7);
        frame = game;
        return game;
    }
    // Shows the kitchen at the given step and returns its step object, or null when the kitchen's
    // current step is not a Step. The globals must be set before createScene.
    template <typename Step> Step* showStep(int step) {
        Phs8_View_Counter = step;
        Phs8_Which_Fruit_Flavor = 4;
        kitchen = show<Phase8>(Phase8::createScene());
        advanceTo(driver.time() + 2.1);
        // Step 1 opens with a task popup. It is skipped, and then the loop runs until both the
        // flag and the popup are gone, giving up after 600 steps so that a stuck popup cannot hang
        // the test.
        if (step == 1) {
            tapOn(kitchen->taskPopup()->skipButton());
            for (int f = 0; f < 600 && (Is_Char_Popup || kitchen->taskPopup()); ++f)
                driver.step();
        }
        frame = kitchen;
        return dynamic_cast<Step*>(kitchen->step());
    }

    // The first gap of the puzzle and a panel item that fits it.
    struct Fit {
        // Columns and items count from 1, so the default 0 means that no fit was found.
        int column = 0, item = 0;
    };
    // Walks the columns in order, passes over those whose gapRow is 0 because they have no gap,
    // and returns the lowest-numbered panel item of the column's kind. If column 1 is full and
    // column 2 has a gap of the kind that items 3 and 5 share, the result is {2, 3}.
    static Fit fitOf(Phase5* game) {
        for (int c = 1; c <= Phase5::kColumns; ++c)
            for (int k = 1; c && game->gapRow(c) && k <= Phase5::kItems; ++k)
                if (game->itemKind(k) == game->columnKind(c))
                    return {c, k};
        return {};
    }

    // The piece wears the glow and shadow of a held piece.
    static bool looksHeld(const eng::Node* piece) {
        // Adds one for each direct child on either z-order. A piece without the look gives 0 and a
        // held one gives 2; a second look stacked on the first would give 4 and also fail.
        int parts = 0;
        for (const eng::Ptr<eng::Node>& child : piece->getChildren())
            parts +=
                child->getLocalZOrder() == HeldLook::kGlowZ || child->getLocalZOrder() == HeldLook::kShadowZ;
        return parts == 2;
    }

    // The scene on show, seen through its base type, so that one test body can ask any scene
    // whether it holds a piece. Each show helper sets it again.
    MiniGameFrame* frame = nullptr;
    // Set by showStep alone. The kitchen entries need it to turn step positions into window
    // points.
    Phase8* kitchen = nullptr;
};

// One piece drag of a scene: how to show it ready, where the piece is taken and where it belongs.
struct PieceDrag {
    // Names the entry in the trace of a failed check.
    const char* name;
    // Must run before any of the other callbacks, as it sets the scene pointers they read.
    std::function<void()> show;
    // May be a different node from the one tapped: the chocolate and the jug are tapped on their
    // panel picture, while another node is the one that moves.
    std::function<eng::Node*()> piece;     // the piece that is taken (and then held)
    std::function<eng::Vec2()> takeAt;     // the tap that lifts it (window point)
    std::function<eng::Vec2()> rightPlace; // where it belongs (window point)
    std::function<bool()> isPlaced;
    std::function<bool()> isBackHome;
    const char* screenshot = nullptr; // a frame of the held piece, for looking at
};

// Adds the table of drags and the scene pointers its callbacks share.
class TapToMoveDrags : public TapToMoveTest {
  protected:
    // The callbacks capture `this` and not a scene, so the table can be built before any scene
    // exists. When an entry is shown a second time, its callbacks follow the pointers to the new
    // scene.
    std::vector<PieceDrag> drags() {
        return {
            {"a chocolate piece onto its shadow", [this] { chocolate = showChocolate(); },
             [this] { return chocolate->movingPiece(5); },
             [this] { return centreOf(chocolate->panelPiece(5)); },
             [this] { return onScreen(chocolate, chocolate->shadowPosition(5)); },
             [this] { return chocolate->placedCount() == 1; },
             [this] {
                 // Two nodes must agree here: the panel piece is visible again and the moving
                 // piece is parked at its placeholder point.
                 return chocolate->panelPiece(5)->isVisible() &&
                        chocolate->movingPiece(5)->getPosition() == Phase2::placeholderPoint();
             },
             "tap_to_move_chocolate_held.png"},
            {"a lollipop candy into its gap",
             [this] {
                 lollipops = showLollipops();
                 // Worked out anew on each show, because the gap and the items belong to the scene
                 // just built.
                 fit = fitOf(lollipops);
             },
             [this] { return lollipops->panelItem(fit.item); },
             [this] { return centreOf(lollipops->panelItem(fit.item)); },
             [this] { return centreOf(lollipops->candy(fit.column, lollipops->gapRow(fit.column))); },
             [this] { return lollipops->filledCount() == 1; },
             [this] {
                 return lollipops->panelItem(fit.item)->getPosition() == lollipops->itemHome(fit.item);
             },
             "tap_to_move_lollipop_held.png"},
            {"the jug over the mixing plate",
             [this] {
                 mixing = showStep<KitchenMixing>(1);
                 // The jug can be tapped only where it rests, so the entry waits until its icon is
                 // fully opaque and in its slot.
                 waitFor(
                     [&] {
                         return mixing->toolIcon(KitchenMixing::kJug)->getOpacity() == 255 &&
                                mixing->toolIcon(KitchenMixing::kJug)->getPosition() ==
                                    KitchenMixing::slot(KitchenMixing::kJug);
                     },
                     5);
             },
             [this] { return mixing->draggedTool(KitchenMixing::kJug); },
             [this] { return centreOf(mixing->toolIcon(KitchenMixing::kJug)); },
             [this] { return centreOf(mixing->plate()); },
             [this] { return timesPlayed("water pour.mp3") == 1; },
             [this] { return mixing->toolIcon(KitchenMixing::kJug)->isVisible(); }},
            {"the bowl onto the stove", [this] { stove = showStep<KitchenStove>(2); },
             [this] { return stove->bowl(); }, [this] { return centreOf(stove->bowl()); },
             [this] { return centreOf(stove->stoveTop()); }, [this] { return stove->isOnTheStove(); },
             [this] { return stove->bowl()->getPosition() == KitchenStove::bowlHome(); },
             "tap_to_move_stove_bowl_held.png"},
            {"a stick onto the tray", [this] { moulds = showStep<KitchenMoulds>(3); },
             [this] { return moulds->looseStick(1); },
             [this] { return onScreen(kitchen, KitchenMoulds::stickHome()); },
             [this] { return onScreen(kitchen, moulds->placeOfStick(1)); },
             [this] { return moulds->stickCount() == 2; },
             [this] { return moulds->looseStick(1)->getPosition() == KitchenMoulds::stickHome(); }},
            {"the bowl's spout over a mould",
             [this] {
                 moulds = showStep<KitchenMoulds>(3);
                 // The spout is tried only after three sticks are on the tray. They are placed by
                 // real drags, which work with tap-to-move on or off, so the same setup serves
                 // both rounds. The finger stops kStickLift below each stick's place, whereas the
                 // tap entry above aims at the place itself.
                 for (int k = 1; k <= 3; ++k) {
                     driver.drag(
                         onScreen(kitchen, KitchenMoulds::stickHome()),
                         onScreen(kitchen, moulds->placeOfStick(k) - eng::Vec2(0, KitchenMoulds::kStickLift)),
                         0.3);
                     driver.advance(0.3);
                 }
                 driver.advance(0.7);
             },
             [this] { return moulds->bowl(); }, [this] { return centreOf(moulds->bowl()); },
             [this] { return onScreen(kitchen, moulds->placeOfMould(2)); },
             [this] { return moulds->mould(2)->getTag() == KitchenMoulds::kFilledTag; },
             [this] { return moulds->bowl()->getPosition() == KitchenMoulds::trayHome(); }},
            {"the tray into the fridge",
             [this] {
                 fridge = showStep<KitchenFridge>(4);
                 // The fridge gets its own tap before the tray is lifted; with a piece already
                 // held, that tap would count as the drop.
                 tapOn(fridge->fridge());
                 driver.advance(0.6);
             },
             [this] { return fridge->tray(); }, [this] { return centreOf(fridge->tray()); },
             [this] { return onScreen(kitchen, fridge->fridge()->getPosition()); },
             [this] { return fridge->trayInside(); },
             [this] { return fridge->tray()->getPosition() == KitchenFridge::trayHome(); }},
        };
    }

    // Null until the matching entry's show has run, and replaced on each further show.
    Phase2* chocolate = nullptr;
    Phase5* lollipops = nullptr;
    Fit fit;
    KitchenMixing* mixing = nullptr;
    KitchenStove* stove = nullptr;
    KitchenMoulds* moulds = nullptr;
    KitchenFridge* fridge = nullptr;
};

// Runs each entry in two scenes. In the first, with the setting on, the piece is lifted, put back,
// lifted again and placed, which also proves that putting it back leaves it ready to be taken. The
// second scene is fresh, with the setting off, and repeats the two placing taps.
TEST_F(TapToMoveDrags, TwoTapsPlaceEveryPieceAndATapOnTheHeldPiecePutsItBack) {
    for (const PieceDrag& drag : drags()) {
        SCOPED_TRACE(drag.name);
        resetTo(true);
        drag.show();
        ASSERT_TRUE(deliveryEnabled());
        // The jug's isPlaced counts a sound effect, so sounds from setting up the scene must not
        // be in the list.
        driver.sounds().clear();

        // Lifted and put back.
        driver.touchDown(drag.takeAt());
        // Read after the touch but before the first step, as the baseline for two later checks.
        // With a scale of 0.8, the held piece must exceed 0.84 and must return to 0.8 once put
        // back.
        const float ownScale = drag.piece()->getScaleX();
        driver.step();
        driver.touchUp(drag.takeAt());
        driver.step(30);
        // An ASSERT, since the taps that follow mean something else when no piece is held.
        ASSERT_TRUE(frame->isHoldingAPiece()) << "the tap lifts the piece";
        EXPECT_TRUE(looksHeld(drag.piece()));
        EXPECT_GT(drag.piece()->getScaleX(), 1.05f * ownScale) << "held, it is drawn lifted";
        if (drag.screenshot) {
            EXPECT_TRUE(driver.captureFrame(screenshotPath(drag.screenshot)));
        }
        // Aims at where the piece is now, not at takeAt, because a held piece need not be drawn
        // where it was picked up.
        driver.tap(centreOf(drag.piece()));
        EXPECT_FALSE(frame->isHoldingAPiece());
        EXPECT_FALSE(looksHeld(drag.piece()));
        driver.advance(0.6);
        EXPECT_FALSE(drag.isPlaced());
        EXPECT_TRUE(drag.isBackHome()) << "a tap on the held piece puts it back";
        EXPECT_FLOAT_EQ(drag.piece()->getScaleX(), ownScale);

        // Lifted and placed.
        driver.tap(drag.takeAt());
        driver.step();
        ASSERT_TRUE(frame->isHoldingAPiece());
        driver.tap(drag.rightPlace());
        // Holding ends with the tap itself, but the placement is checked only after the piece has
        // had time to settle.
        EXPECT_FALSE(frame->isHoldingAPiece());
        driver.advance(0.6);
        EXPECT_TRUE(drag.isPlaced()) << "the second tap puts it where it belongs";

        // Off, the same two taps place nothing: the first one's piece is let go at once.
        resetTo(false);
        drag.show();
        driver.sounds().clear();
        driver.tap(drag.takeAt());
        driver.step();
        EXPECT_FALSE(frame->isHoldingAPiece());
        EXPECT_FALSE(looksHeld(drag.piece()));
        // Gives the released piece time to get home before the second tap.
        driver.advance(0.6);
        driver.tap(drag.rightPlace());
        driver.advance(0.6);
        EXPECT_FALSE(drag.isPlaced()) << "without tap-to-move a tap lifts nothing";
    }
}

// A wrong drop by two taps is answered as the same drop by a drag: the same sounds, the piece home.
TEST_F(TapToMoveDrags, AWrongDropByTapsFollowsTheRuleOfAWrongDrag) {
    // Describes a drop by where the piece lands, so that the tap and the drag can be sent to the
    // same spot.
    struct Wrong {
        const char* what;
        std::function<void()> show;
        std::function<eng::Vec2()> takeAt;
        std::function<eng::Vec2()> pieceAt;   // where the piece lands (window point)
        // Taken as the difference of two window points, which cancels the scene's offset and keeps
        // its scale. If (0, 0) maps to (10, 20) and (0, 80) to (10, 60), the gap is (0, 40), and a
        // piece meant for (200, 300) needs the finger at (200, 260).
        std::function<eng::Vec2()> fingerGap; // the finger's place below the piece in a drag
    };
    const Wrong wrongs[] = {
        {"a chocolate piece on another's shadow", [this] { chocolate = showChocolate(); },
         [this] { return centreOf(chocolate->panelPiece(5)); },
         [this] { return onScreen(chocolate, chocolate->shadowPosition(8)); },
         [this] { return onScreen(chocolate, eng::Vec2(0, 80)) - onScreen(chocolate, eng::Vec2(0, 0)); }},
        {"a chocolate piece just beside its shadow", [this] { chocolate = showChocolate(); },
         [this] { return centreOf(chocolate->panelPiece(5)); },
         [this] { return onScreen(chocolate, chocolate->shadowPosition(5) + eng::Vec2(40, 0)); },
         [this] { return onScreen(chocolate, eng::Vec2(0, 80)) - onScreen(chocolate, eng::Vec2(0, 0)); }},
        {"a lollipop candy on a standing candy",
         [this] {
             lollipops = showLollipops();
             fit = fitOf(lollipops);
         },
         [this] { return centreOf(lollipops->panelItem(fit.item)); },
         [this] {
             // Picks a row that is not the gap: row 2 when the gap is in row 1, otherwise row 1.
             int row = lollipops->gapRow(fit.column) == 1 ? 2 : 1;
             return centreOf(lollipops->candy(fit.column, row));
         },
         [this] {
             eng::Vec2 ride = onScreen(lollipops, eng::Vec2(0, Phase5::kRideAboveFinger * POSY())) -
                              onScreen(lollipops, eng::Vec2(0, 0));
             eng::Sprite* item = lollipops->panelItem(fit.item);
             // The ride is measured to the item's position, while pieceAt is a centre, so the
             // distance between the two is added.
             return ride + (centreOf(item) - onScreen(lollipops, item->getPosition()));
         }},
    };
    for (const Wrong& wrong : wrongs) {
        SCOPED_TRACE(wrong.what);
        std::vector<std::string> heard[2];
        // Round 0 drags with the setting off and round 1 taps with it on, each in a fresh scene.
        for (int byTaps = 0; byTaps < 2; ++byTaps) {
            resetTo(byTaps == 1);
            wrong.show();
            // Both rounds get the same scripted value, so a random choice made on the drop cannot
            // make their sounds differ. It is set after the show, so that building the scene does
            // not use it up, and cleared before the next one.
            driver.random().script({2});
            driver.sounds().clear();
            if (byTaps) {
                driver.tap(wrong.takeAt());
                driver.step();
                driver.tap(wrong.pieceAt());
            } else {
                driver.drag(wrong.takeAt(), wrong.pieceAt() - wrong.fingerGap(), 0.3);
            }
            driver.advance(0.6);
            driver.random().clearScript();
            for (const eng::SoundEvent& event : driver.sounds().events())
                if (event.kind == eng::SoundEvent::Kind::PlayEffect)
                    heard[byTaps].push_back(event.file);
        }
        // Compares file names, their order and repeats, but not their times. Equal lists could
        // both be empty, so the next two checks make sure the drop really was answered as a wrong
        // one.
        EXPECT_EQ(heard[1], heard[0]);
        EXPECT_NE(std::find(heard[1].begin(), heard[1].end(), "wrong object put.mp3"), heard[1].end());
        EXPECT_NE(std::find(heard[1].begin(), heard[1].end(), "object back to place.mp3"), heard[1].end());
    }
}

// Two fingers on a touchscreen, where every new finger has an id of its own: one taps the level button,
// the other takes the piece within the button's bounce and lets go while the pause popup is up. After
// "No" the scene has let go of that finger: the level button is back and a new finger places the piece,
// by a drag or, with tap-to-move, by two taps.
TEST_F(TapToMoveDrags, AFingerThatLiftsUnderThePausePopupHoldsNothingAfterIt) {
    for (bool tapToMove : {false, true}) {
        for (const PieceDrag& drag : drags()) {
            SCOPED_TRACE(std::string(drag.name) + (tapToMove ? ", tap-to-move" : ", dragged"));
            resetTo(tapToMove);
            drag.show();
            ASSERT_TRUE(deliveryEnabled());
            int finger = 1;
            auto tapWith = [&](eng::Vec2 at) {
                int id = ++finger;
                driver.touchDown(at, id);
                driver.step();
                driver.touchUp(at, id);
                driver.step();
            };

            eng::Vec2 button = centreOf(frame->levelButton());
            driver.touchDown(button, ++finger);
            driver.step();
            driver.touchUp(button, finger);
            int holder = ++finger;
            driver.touchDown(drag.takeAt(), holder);
            driver.step(3);
            driver.touchMove(drag.takeAt() + eng::Vec2(12, 12), holder);
            waitFor([&] { return countChildren<ExitPopUp>(frame) == 1; }, 2);
            ASSERT_EQ(countChildren<ExitPopUp>(frame), 1) << "the pause popup is up";
            driver.touchUp(drag.takeAt() + eng::Vec2(12, 12), holder);
            driver.step();
            auto* popup = static_cast<ExitPopUp*>(frame->getChildren().back().get());
            tapWith(centreOf(popup->noButton()));
            driver.advance(1.0);
            ASSERT_EQ(countChildren<ExitPopUp>(frame), 0);
            EXPECT_TRUE(frame->levelButton()->isVisible()) << "the level button is back";

            if (tapToMove && frame->isHoldingAPiece())
                tapWith(centreOf(drag.piece())); // the piece the lifted finger took is put back
            driver.advance(0.6);
            ASSERT_FALSE(frame->isHoldingAPiece());
            if (tapToMove) {
                tapWith(drag.takeAt());
                tapWith(drag.rightPlace());
                driver.advance(0.6);
                EXPECT_TRUE(drag.isPlaced()) << "two taps of new fingers place the piece";
                continue;
            }
            int id = ++finger;
            eng::Vec2 before = centreOf(drag.piece());
            driver.touchDown(drag.takeAt(), id);
            for (int f = 1; f <= 10; ++f) {
                driver.step();
                driver.touchMove(drag.takeAt() + eng::Vec2(0, 15.0f * f), id);
            }
            driver.step();
            EXPECT_GT(centreOf(drag.piece()).distance(before), 100) << "a new finger takes the piece";
            driver.touchUp(drag.takeAt() + eng::Vec2(0, 150), id);
            driver.advance(0.6);
        }
    }
}

// Covers the borders between a tap, a drag and a button press, all in one scene with the setting
// on.
TEST_F(TapToMoveTest, ATapThatWandersStillLiftsADragStillDragsAndTheHeldPieceWaitsForTheLevelButton) {
    resetTo(true);
    Phase2* game = showChocolate();
    eng::Vec2 take = centreOf(game->panelPiece(5));
    driver.touchDown(take);
    // Moves the finger to 2 short of the slop limit, the far end of what still counts as a tap.
    driver.touchMove(take + eng::Vec2(TapToMove::kTapSlop - 2, 0));
    driver.touchUp(take + eng::Vec2(TapToMove::kTapSlop - 2, 0));
    EXPECT_TRUE(game->isHoldingAPiece()) << "a tap may wander a little";

    // The level button's tap, while a piece is held, places the piece (it flies home) and opens nothing.
    tapOn(game->levelButton());
    EXPECT_FALSE(game->isHoldingAPiece());
    EXPECT_EQ(game->pausePopup(), nullptr);
    EXPECT_EQ(timesPlayed("object back to place.mp3"), 1);
    // The piece must be home again before the drag below can take it from the panel.
    driver.advance(0.6);

    // The finger stops 80 scene units below the shadow because a dragged chocolate piece rides
    // that far above it, so the piece itself lands on the shadow.
    driver.drag(centreOf(game->panelPiece(5)), onScreen(game, game->shadowPosition(5) - eng::Vec2(0, 80)),
                0.3);
    EXPECT_FALSE(game->isHoldingAPiece());
    EXPECT_EQ(game->placedCount(), 1) << "a drag is a drag";
}

} // namespace
} // namespace game
