// The board scene on the headless driver: a child's taps, the voices with their times, the host calls,
// and where the tokens end up.
#include "BoardSceneFixture.h"

#include "game/board/BoardRules.h"
#include "game/board/LevelScreenLayout.h"
#include "game/common/SceneHelpers.h"
#include "game/effects/HintAnimation.h"

#include "engine/app/Engine.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace game::boardtest {
namespace {

using ::testing::AllOf;
using ::testing::DoubleNear;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

const char* const kHeroinesTurnVoice = "Its zuzus turn, Tap on the dice.mp3";
const char* const kCatsTurnVoice = "Its Lunas turn.mp3";
// Start times are looked up by file name, so these strings must match exactly, down to the two
// spaces in this one.
const char* const kIdleVoice = "Its my  turn.mp3";

// Helpers for one heroine's turn, used in this order: show a board, open the big die, roll, then
// tap the target tile. Time moves only when a test advances the driver, so the waits in the
// helpers are part of what is tested.
class LevelScreenTest : public BoardSceneTest {
  protected:
    // The heroine's turn on a board shown again: the die invites a tap.
    LevelScreen* showHeroinesTurn(int heroineTile, int catTile) {
        // The globals must be set before the board is built, because it reads them then. A board
        // built from the process-start state plays the long introduction instead of inviting a tap
        // at once.
        setPositions(heroineTile, catTile);
        Which_Char_Turn = kHeroinesTurn;
        return showBoard();
    }
    // Opens the big die and waits until it is fully open.
    void openDie() {
        tapOn(board()->smallDieButton());
        // The die is still opening 0.3 s after the tap and is open by 0.6 s.
        driver.advance(0.6);
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_TRUE(board()->isDieOverlayOpen());
    }
    // Rolls `face` for the heroine with the big die and waits until the die has closed again.
    void rollForHeroine(int face) {
        openDie();
        // Scripted right before the tap that rolls. Face 4 is draw 3, as 3 % 6 + 1 = 4.
        driver.random().script({static_cast<uint32_t>(face - 1)});
        tapOn(board()->bigDie());
        // 1.43 s for the die's turn and 3.2 s for running on to its face and closing, 4.63 s
        // together. That leaves room for the later faces, which run on longer.
        driver.advance(143 * 0.01 + 3.2);
    }
    // Compares addresses without touching `shown`, since the old board may be gone once another
    // scene runs. When the running scene is no board, board() gives null and the answer is false.
    bool isSameBoard(const LevelScreen* shown) { return board() == shown; }
};

TEST_F(LevelScreenTest, BuildingTellsTheHostAndShowsTheMoreButtonAfterAMoment) {
    showHeroinesTurn(5, 3);
    advanceTo(1.0);
    EXPECT_THAT(host.timesOf("mainScreenFalse"), ElementsAre(DoubleNear(0, kFrame)));
    EXPECT_THAT(host.timesOf("hideMore"), ElementsAre(DoubleNear(0, kFrame)));
    // The button is hidden while the board is built and comes back 0.9 s later, so the test has to
    // run past that moment.
    EXPECT_THAT(host.timesOf("showMore"), ElementsAre(DoubleNear(0.9, kFrame)));
    EXPECT_EQ(host.countOf("sendScreen"), 1);
    EXPECT_TRUE(isLevelScreen);
}

// At 1.2 s touches are still refused; the other tests wait until 2.0 s before their first tap.
TEST_F(LevelScreenTest, TouchLockRefusesTouchesAndTheRefusedTouchDoesNotRestartTheIdleReminder) {
    LevelScreen* shown = showHeroinesTurn(5, 3);
    // Nothing is said at the moment of building: the prompt comes at 0.5 s, as checked further
    // down.
    EXPECT_THAT(timesOf(kHeroinesTurnVoice), IsEmpty());
    advanceTo(1.2);
    tapOn(shown->smallDieButton());
    EXPECT_EQ(timesPlayed("card tap.mp3"), 0);
    EXPECT_EQ(shown->smallDieButton()->getNumberOfRunningActions(), 0u);

    // Had the touch at 1.2 s restarted the reminder, it would be due at 11.2 s and the list would
    // still be empty at 10.5 s.
    advanceTo(10.5);
    // Scheduled when the board was built: the refused touch neither stopped nor restarted it.
    EXPECT_THAT(timesOf(kIdleVoice), ElementsAre(DoubleNear(10.0, 2 * kFrame)));
    EXPECT_THAT(timesOf(kHeroinesTurnVoice), ElementsAre(DoubleNear(0.5, 2 * kFrame)));

    tapOn(shown->smallDieButton());
    EXPECT_EQ(timesPlayed("card tap.mp3"), 1);
}

// Taps the die at two different moments of the introduction, then shows that the home button is
// not bound by the same refusal.
TEST_F(LevelScreenTest, NewGameIntroductionIgnoresTheDieButLetsTheHomeButtonLeave) {
    LevelScreen* shown = showBoard();
    EXPECT_EQ(shown->heroineCharacter()->getTag(), kBusyTag);
    advanceTo(5.0);
    tapOn(shown->smallDieButton());
    advanceTo(12.0);
    tapOn(shown->smallDieButton());
    EXPECT_EQ(timesPlayed("card tap.mp3"), 0);
    EXPECT_FALSE(shown->isDieOverlayOpen());
    EXPECT_THAT(timesOf("we are in the candy land!!.mp3"), ElementsAre(DoubleNear(1.5, 2 * kFrame)));
    // Later voices get a wider tolerance, because each wait in a chain can end up to a frame late.
    EXPECT_THAT(timesOf("First of all tap on the dice.mp3"), ElementsAre(DoubleNear(6.9, 3 * kFrame)));

    advanceTo(13.0);
    tapOn(shown->homeButton());
    EXPECT_THAT(timesOf("Other button.mp3"), ElementsAre(DoubleNear(13.0, kFrame)));
    // The second call comes from leaving, at the tap itself and before the scene has changed.
    EXPECT_THAT(host.timesOf("hideMore"), ElementsAre(DoubleNear(0, kFrame), DoubleNear(13.0, kFrame)));
    driver.advance(0.3);
    EXPECT_FALSE(isSameBoard(shown));
    // The introduction was cut short: its last prompt never came.
    EXPECT_THAT(timesOf(kHeroinesTurnVoice), IsEmpty());
}

// The introduction ends at 17.2 s: the prompt is heard, the character's tag goes from busy to 1,
// the hand starts to move and the die takes a tap.
TEST_F(LevelScreenTest, NewGameIntroductionEndsWithTheFirstTurnPrompt) {
    LevelScreen* shown = showBoard();
    advanceTo(17.5);
    EXPECT_THAT(timesOf(kHeroinesTurnVoice), ElementsAre(DoubleNear(17.2, 3 * kFrame)));
    EXPECT_EQ(shown->heroineCharacter()->getTag(), 1);
    EXPECT_EQ(shown->hintLayer()->hand()->getNumberOfRunningActions(), 1u);
    tapOn(shown->smallDieButton());
    EXPECT_EQ(timesPlayed("card tap.mp3"), 1);
}

// The busy tag set by the first tap is what turns the second one away; the single sound at 2.0 s
// shows that it had no effect.
TEST_F(LevelScreenTest, SecondTapOnTheSmallDieWhileTheDieOpensDoesNothing) {
    LevelScreen* shown = showHeroinesTurn(5, 3);
    advanceTo(2.0);
    tapOn(shown->smallDieButton());
    driver.advance(0.1);
    tapOn(shown->smallDieButton());
    EXPECT_THAT(timesOf("card tap.mp3"), ElementsAre(DoubleNear(2.0, kFrame)));
    EXPECT_EQ(shown->smallDieButton()->getTag(), kBusyTag);
    driver.advance(0.5);
    EXPECT_TRUE(shown->isDieOverlayOpen());
    // The hand has moved on from the small die to the big one, the next thing to tap.
    EXPECT_EQ(shown->hintLayer()->hand()->getPosition(), shown->bigDie()->getPosition() + eng::Vec2(40, -10));
}

TEST_F(LevelScreenTest, TapOnTheBigDieWhileItTurnsDoesNothing) {
    LevelScreen* shown = showHeroinesTurn(5, 3);
    advanceTo(2.0);
    openDie();
    // Draw 3 is face 4, so the heroine goes from 5 to 9.
    driver.random().script({3});
    tapOn(shown->bigDie());
    const double rolledAt = driver.time();
    // The target is fixed at the tap, long before the die stops. A second accepted tap would
    // therefore move it again, which the check after the next tap rules out.
    EXPECT_EQ(Char1_Dice_Counter[kWalkTarget], 9);
    // 1.0 s falls inside the 1.44 s of the die's full turn.
    driver.advance(1.0);
    tapOn(shown->bigDie());
    EXPECT_EQ(timesPlayed("dice zoom new.mp3"), 1);
    EXPECT_EQ(timesPlayed("Tap Button.mp3"), 1);
    EXPECT_EQ(Char1_Dice_Counter[kWalkTarget], 9);

    // The die turns once and runs on to face 4 (frame 73), then the roll is praised.
    driver.advance(2.5);
    EXPECT_EQ(shown->bigDie()->getFileName(), "Ls_Dice_Anim73.png");
    EXPECT_EQ(shown->smallDieButton()->getFileName(), "Ls_Small_Numbers73.png");
    // The last call is taken because building the board made one at 0.9 s. The 2.16 s are 1.44 s
    // for the full turn and 72 frames of 0.01 s up to frame 73; the button follows 0.5 s later.
    EXPECT_THAT(host.timesOf("showMore").back(), DoubleNear(rolledAt + 2.16 + 0.5, 2 * kFrame));
    EXPECT_FALSE(shown->isDieOverlayOpen());
}

TEST_F(LevelScreenTest, AfterARollOnlyTheBlinkingTileStartsTheWalk) {
    LevelScreen* shown = showHeroinesTurn(5, 3);
    advanceTo(2.0);
    rollForHeroine(4);
    ASSERT_EQ(Char1_Dice_Counter[kWalkTarget], 9);
    EXPECT_GT(shown->tileNumber(9)->getNumberOfRunningActions(), 0u);

    // One tile beyond the target and the one she stands on: both must be ignored, without a sound
    // or a step.
    tapTile(12);
    tapTile(5);
    EXPECT_EQ(timesPlayed("main path tap.mp3"), 0);
    EXPECT_EQ(Char1_Dice_Counter[kWalkReached], 5);

    tapTile(9);
    EXPECT_EQ(timesPlayed("main path tap.mp3"), 1);
    // The accepted tap is recorded in the globals, so a board built later still knows of it, and
    // the tile is tagged busy.
    EXPECT_TRUE(Ls_Nunmber_Done[9]);
    EXPECT_EQ(shown->tileNumber(9)->getTag(), kBusyTag);
    EXPECT_EQ(shown->tileNumber(9)->getNumberOfRunningActions(), 0u);
    // The blink may be cut off at a tinted moment, so its end has to restore the plain colour.
    EXPECT_EQ(shown->tileNumber(9)->getColor(), eng::Color3B::white());

    tapTile(9);
    EXPECT_EQ(timesPlayed("main path tap.mp3"), 1);
    // Four tiles at 0.4 s each, with 0.1 s to spare. The turn passes as soon as she arrives.
    driver.advance(4 * 0.4 + 0.1);
    EXPECT_EQ(positionOf(shown->heroineToken()), tilePosition(9));
    EXPECT_EQ(Which_Char_Turn, kCatsTurn);
}

// The key is tried at four moments: too early, while the die opens, while it is open, and after it
// has closed. The last one leaves the board.
TEST_F(LevelScreenTest, BackKeyIsIgnoredEarlyAndWhileTheDieIsShown) {
    LevelScreen* shown = showHeroinesTurn(5, 3);
    advanceTo(0.5);
    driver.pressBack();
    driver.step();
    EXPECT_TRUE(isSameBoard(shown));

    advanceTo(2.0);
    tapOn(shown->smallDieButton());
    driver.advance(0.3); // opening
    driver.pressBack();
    driver.advance(0.4); // open
    driver.pressBack();
    driver.step();
    EXPECT_TRUE(isSameBoard(shown));
    EXPECT_EQ(host.countOf("hideMore"), 2); // at building and by the small die

    // Face 1 needs no further frames after the full turn, so 1.44 s and 1.0 s for closing are
    // enough.
    driver.random().script({0});
    tapOn(shown->bigDie());
    driver.advance(1.44 + 1.0);
    ASSERT_FALSE(shown->isDieOverlayOpen());
    driver.pressBack();
    driver.step();
    EXPECT_FALSE(isSameBoard(shown));
    // Leaving adds the third call; the ignored presses added none.
    EXPECT_EQ(host.countOf("hideMore"), 3);
}

TEST_F(LevelScreenTest, ReturnFromAMiniGameStartsTheCatsTurnAfterOneSecond) {
    // The heroine arrived on station 1 (tile 13) from tile 10 with a raw roll of 3.
    setPositions(13, 4);
    IsView_Selected[1] = 1;
    Ls_Nunmber_Done[13] = true;
    Random_Dice_Number_Char1 = 3;
    // Her arrival on a station already gave the turn to the cat, so this is the state a mini-game
    // returns to.
    Which_Char_Turn = kCatsTurn;
    // 49 is the end frame of her 3 steps; the small die must show it again on the new board.
    Ls_Small_Dice_Number = Ls_Dice_Counter = 49;
    LevelScreen* shown = showBoard();
    EXPECT_EQ(positionOf(shown->heroineToken()), tilePosition(13));
    EXPECT_EQ(positionOf(shown->catToken()), tilePosition(4));
    EXPECT_EQ(shown->smallDieButton()->getFileName(), "Ls_Small_Numbers49.png");
    EXPECT_EQ(shown->tileNumber(13)->getTag(), kBusyTag);

    // Draws of 1: a first roll of 2, and again 1 % 3 + 1 = 2 under the heroine's last raw roll.
    scriptDraws(1);
    advanceTo(5.0);
    // The cat's turn runs by itself: the voice at 1.0 s, the roll 1.5 s later, a pause of 0.5 s,
    // then two tiles at 0.4 s each, which puts the heroine's prompt at 3.8 s.
    EXPECT_THAT(timesOf(kCatsTurnVoice), ElementsAre(DoubleNear(1.0, 2 * kFrame)));
    EXPECT_THAT(timesOf("dice zoom new.mp3"), ElementsAre(DoubleNear(2.5, 3 * kFrame)));
    EXPECT_THAT(timesOf(kHeroinesTurnVoice), ElementsAre(DoubleNear(3.8, 4 * kFrame)));
    EXPECT_EQ(Char2_Dice_Counter[kWalkTarget], 6);
    EXPECT_EQ(positionOf(shown->catToken()), tilePosition(6));
    EXPECT_EQ(Which_Char_Turn, kHeroinesTurn);
    EXPECT_EQ(shown->smallDieButton()->getTag(), 1);
    // The small die now shows the cat's roll of 2, frame 25.
    EXPECT_EQ(shown->smallDieButton()->getFileName(), "Ls_Small_Numbers25.png");
}

TEST_F(LevelScreenTest, IdleReminderEveryTenSecondsAndAgainTenSecondsAfterATouch) {
    LevelScreen* shown = showHeroinesTurn(5, 3);
    advanceTo(31.0);
    EXPECT_THAT(timesOf(kIdleVoice), ElementsAre(DoubleNear(10.0, 2 * kFrame), DoubleNear(20.0, 2 * kFrame),
                                                 DoubleNear(30.0, 2 * kFrame)));
    driver.tap(eng::Vec2{700, 600}); // on nothing
    const double liftedAt = driver.time();
    // A touch that hits nothing still counts as activity and sets the count of ticks back to zero.
    EXPECT_EQ(shown->getIdleTickCount(), 0);
    // Without a restart the next reminder would have come at 40.0 s, before the expected time,
    // which is 10 s after the finger lifts.
    advanceTo(liftedAt + 10.5);
    EXPECT_THAT(timesOf(kIdleVoice).back(), DoubleNear(liftedAt + 10.0, 2 * kFrame));
}

// Plays one full round on a single board, each wait being the sum of the steps before it, and ends
// where the next round can begin.
TEST_F(LevelScreenTest, WholeTurnCycleHeroineThenCat) {
    setPositions(20, 18);
    IsView_Selected[1] = 1;
    // Differs from the 3 she rolls here, so the check below proves that the value is replaced
    // before the cat's redraw uses it.
    Random_Dice_Number_Char1 = 5;
    Which_Char_Turn = kHeroinesTurn;
    LevelScreen* shown = showBoard();
    advanceTo(2.0);

    // Draws of 2: the heroine rolls 3; the cat rolls 3 and again 2 % 3 + 1 = 3.
    scriptDraws(2);
    rollForHeroine(3);
    EXPECT_EQ(Char1_Dice_Counter[kWalkTarget], 23);
    EXPECT_EQ(Random_Dice_Number_Char1, 3);
    EXPECT_EQ(timesPlayed("perfect.mp3"), 1); // the praise list's entry 2 % 7
    tapTile(23);
    const double sentAt = driver.time();
    advanceTo(sentAt + 3 * 0.4 + 0.1);
    EXPECT_EQ(positionOf(shown->heroineToken()), tilePosition(23));
    EXPECT_EQ(Which_Char_Turn, kCatsTurn);

    advanceTo(sentAt + 3 * 0.4 + 1.1);
    EXPECT_THAT(timesOf(kCatsTurnVoice).back(), DoubleNear(sentAt + 1.2 + 1.0, 3 * kFrame));
    // Her walk of 1.2 s, 1.0 s until the cat's voice, 1.5 s until its roll, a pause of 0.5 s and
    // its own three tiles, with 0.2 s to spare.
    advanceTo(sentAt + 1.2 + 1.0 + 1.5 + 0.5 + 3 * 0.4 + 0.2);
    EXPECT_EQ(Char2_Dice_Counter[kWalkTarget], 21);
    EXPECT_EQ(Char2_Dice_Counter[kWalkReached], 21);
    EXPECT_EQ(positionOf(shown->catToken()), tilePosition(21));
    EXPECT_EQ(Which_Char_Turn, kHeroinesTurn);
    // The cat's target tile must be left still and white, like the heroine's after her tap.
    EXPECT_EQ(shown->tileNumber(21)->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(shown->tileNumber(21)->getColor(), eng::Color3B::white());
    // One prompt from the start of the board and one after the cat's walk.
    EXPECT_EQ(timesOf(kHeroinesTurnVoice).size(), 2u);
    EXPECT_EQ(shown->smallDieButton()->getTag(), 1);

    driver.advance(1.0); // she jumps for joy on her tile
    // The jump must bring her back to the exact tile position and not leave her shifted.
    EXPECT_EQ(positionOf(shown->heroineToken()), tilePosition(23));

    // And round again: the small die opens for her next roll.
    tapOn(shown->smallDieButton());
    EXPECT_EQ(timesPlayed("card tap.mp3"), 2);
}

TEST_F(LevelScreenTest, ArrivalOnAClaimedStationCelebratesAndOpensItsMiniGame) {
    LevelScreen* shown = showHeroinesTurn(10, 3);
    advanceTo(2.0);
    rollForHeroine(6); // cut to 3: station 1 on tile 13
    // The board shows the cut roll, not the six: 3 steps, station 1 and the die's frame 49 agree.
    EXPECT_EQ(shown->getCurrentRoll(), 3);
    EXPECT_TRUE(shown->hasStationFlag());
    EXPECT_EQ(Which_Level, 1);
    EXPECT_EQ(shown->bigDie()->getFileName(), "Ls_Dice_Anim49.png");
    tapTile(13);
    const double sentAt = driver.time();
    advanceTo(sentAt + 1.2 + 0.1);
    EXPECT_THAT(timesOf("particle 1.mp3"), ElementsAre(DoubleNear(sentAt + 1.2, 3 * kFrame)));
    // The flag is used up on arrival and touches are switched off, so no tap is taken in the
    // second before the mini-game opens.
    EXPECT_FALSE(shown->hasStationFlag());
    EXPECT_FALSE(shown->isTouchEnabled());
    EXPECT_EQ(Which_Char_Turn, kCatsTurn);
    advanceTo(sentAt + 1.2 + 1.1);
    EXPECT_FALSE(isSameBoard(shown));
    // Null means that another kind of scene is running; a newly built board would have passed the
    // check above as well.
    EXPECT_EQ(board(), nullptr);
}

// Where the pack comes in parts, the board waits on the station's part (and asks for it) instead of
// opening the station on placeholders; it opens within a look once the part is in.
TEST_F(LevelScreenTest, ArrivalOnAStationWaitsForItsPartOfThePack) {
    // Installed before the board is built; the station's part counts as absent until `in` is set
    // below.
    auto pack = testing::PartedPack::install();
    LevelScreen* shown = showHeroinesTurn(10, 3);
    advanceTo(2.0);
    rollForHeroine(6); // cut to 3: station 1 on tile 13
    tapTile(13);
    const double sentAt = driver.time();
    // The mini-game would normally open 1.0 s after the arrival, so 4.0 s shows that the board
    // really waits.
    advanceTo(sentAt + 1.2 + 4.0);
    EXPECT_TRUE(isSameBoard(shown)) << "the station opened before its part was in";
    // The part may be asked for more than once while the board waits, but no other part may be.
    EXPECT_THAT(pack->asked, AllOf(Not(IsEmpty()), Each(std::string("station1"))));
    pack->in = true;
    // 0.25 s for the next look at the pack and 1.1 s for the opening itself.
    advanceTo(driver.time() + 0.25 + 1.1);
    EXPECT_EQ(board(), nullptr);
}

TEST_F(LevelScreenTest, TappingTheHeroineCharacterPlaysItsReaction) {
    struct Case {
        uint32_t draw;
        const char* animation;
        const char* sound;
        double seconds;
    };
    // The scripted draw picks the reaction. The seconds are the lengths the fixture gives to these
    // animations, so they must change together.
    for (const Case& c : {Case{1, "Tap_2", "tap_2.mp3", 1.5}, Case{2, "Tap_3", "tap_1.mp3", 2.5}}) {
        SCOPED_TRACE(c.animation);
        LevelScreen* shown = showHeroinesTurn(5, 3);
        // Relative, not advanceTo: the clock runs on from the first case, and the second board
        // needs its own 2.0 s before it takes touches.
        driver.advance(2.0);
        driver.random().script({c.draw});
        tapOn(shown->heroineCharacter());
        EXPECT_EQ(shown->heroineCharacter()->getCurrentAnimationName(1), c.animation);
        EXPECT_EQ(timesPlayed(c.sound), 1);
        EXPECT_EQ(shown->heroineCharacter()->getTag(), kBusyTag);
        driver.advance(c.seconds - 0.2);
        EXPECT_EQ(shown->heroineCharacter()->getTag(), kBusyTag);
        // Ends 0.1 s after the animation does; the tag must be back at 1 by then, or the character
        // would ignore further taps.
        driver.advance(0.3);
        EXPECT_EQ(shown->heroineCharacter()->getTag(), 1);
        // Starts the counts of the next case at zero.
        driver.sounds().clear();
    }
}

// Leaving the board (home button or back key) in the middle of a walk must not stop the game.
TEST_F(LevelScreenTest, RebuiltBoardLetsAnInterruptedHeroineWalkGoOn) {
    // The target lies ahead of the reached tile and the tap on 9 is on record: this is how a board
    // left in mid-walk looks.
    Char1_Dice_Counter[kWalkTarget] = 9;
    Char1_Dice_Counter[kWalkReached] = 6;
    Ls_Nunmber_Done[9] = true;
    Char2_Dice_Counter[kWalkTarget] = Char2_Dice_Counter[kWalkReached] = 3;
    Which_Char_Turn = kHeroinesTurn;
    LevelScreen* shown = showBoard();
    EXPECT_EQ(positionOf(shown->heroineToken()), tilePosition(6));
    // The new board waits 0.5 s, then walks the remaining three tiles without another tap.
    advanceTo(0.5 + 3 * 0.4 + 0.1);
    EXPECT_EQ(positionOf(shown->heroineToken()), tilePosition(9));
    EXPECT_EQ(Which_Char_Turn, kCatsTurn);
    // She has already rolled, so she must not be invited to roll again; the cat's voice follows
    // 1.0 s after her arrival, at about 2.7 s.
    EXPECT_EQ(timesPlayed(kHeroinesTurnVoice), 0);
    advanceTo(3.0);
    EXPECT_EQ(timesPlayed(kCatsTurnVoice), 1);
}

TEST_F(LevelScreenTest, RebuiltBoardLetsTheWalkToTheLastTileFinishTheGame) {
    setPositions(97, 60);
    // setPositions put target and reached tile both on 97; moving the target alone leaves three
    // tiles to walk.
    Char1_Dice_Counter[kWalkTarget] = 100;
    // Fills entries 1 to 7; the end pointer is exclusive, and entry 0 belongs to no station.
    std::fill(IsView_Selected + 1, IsView_Selected + 8, 1);
    Ls_Nunmber_Done[100] = true;
    Which_Char_Turn = kHeroinesTurn;
    LevelScreen* shown = showBoard();
    advanceTo(0.5 + 3 * 0.4 + 0.1);
    EXPECT_EQ(positionOf(shown->heroineToken()), tilePosition(100));
    // The new board has no station flag, yet reaching tile 100 still sets the level that opens the
    // last mini-game.
    EXPECT_EQ(Which_Level, 7);
    advanceTo(3.0);
    EXPECT_EQ(board(), nullptr); // the candy kitchen opened, after the board reset
    EXPECT_EQ(Char1_Dice_Counter[kWalkTarget], 0);
    EXPECT_EQ(Which_Char_Turn, kHeroinesTurn);
}

TEST_F(LevelScreenTest, RebuiltBoardLetsAnInterruptedCatWalkGoOn) {
    setPositions(20, 8);
    // Three tiles of an earlier roll remain, from 5 to 8.
    Char2_Dice_Counter[kWalkReached] = 5;
    Which_Char_Turn = kCatsTurn;
    LevelScreen* shown = showBoard();
    EXPECT_EQ(positionOf(shown->catToken()), tilePosition(5));
    // The cat's walk resumes after 1.0 s, the moment at which its turn would otherwise be
    // announced.
    advanceTo(1.0 + 3 * 0.4 + 0.2);
    EXPECT_EQ(positionOf(shown->catToken()), tilePosition(8));
    EXPECT_EQ(timesPlayed("dice zoom new.mp3"), 0); // no second roll
    EXPECT_EQ(Which_Char_Turn, kHeroinesTurn);
    EXPECT_EQ(timesPlayed(kHeroinesTurnVoice), 1);
}

TEST_F(LevelScreenTest, HeroineLeftStandingOnTheLastTileStartsANewGame) {
    // The back key came in the second between her arrival on tile 100 and the candy kitchen.
    setPositions(100, 70);
    std::fill(IsView_Selected + 1, IsView_Selected + 8, 1);
    Ls_Nunmber_Done[100] = true;
    Which_Char_Turn = kCatsTurn;
    LevelScreen* shown = showBoard();
    // Checked without advancing the clock: building the board already performs the reset.
    // Otherwise the cat would play on while the heroine had no tile left to reach.
    EXPECT_EQ(Char1_Dice_Counter[kWalkTarget], 0);
    EXPECT_EQ(Char2_Dice_Counter[kWalkTarget], 0);
    EXPECT_EQ(Which_Char_Turn, kHeroinesTurn);
    EXPECT_EQ(shown->heroineToken()->getPosition(), eng::Vec2(50, 145));
    // The tile's mark from the finished game must be gone, or she could not be sent there in the
    // new one.
    EXPECT_NE(shown->tileNumber(100)->getTag(), kBusyTag);
    // The new game starts with the full introduction, whose prompt comes at 17.2 s.
    advanceTo(17.5);
    EXPECT_EQ(timesPlayed(kHeroinesTurnVoice), 1);
}

TEST(LevelScreenLayoutTest, PathRunsTileByTileWithoutGaps) {
    // Three fixed points pin the table down; the loop then checks that each tile lies near the one
    // before it.
    EXPECT_EQ(tileDesignPosition(1), eng::Vec2(74, 217));
    EXPECT_EQ(tileDesignPosition(14), eng::Vec2(90, 656));
    EXPECT_EQ(tileDesignPosition(100), eng::Vec2(684, 861));
    for (int tile = 2; tile <= kLastTile; ++tile) {
        const float step = tileDesignPosition(tile).distance(tileDesignPosition(tile - 1));
        // A repeated entry would give a distance of 0, and a misplaced one would jump beyond 60.
        EXPECT_GT(step, 10.0f) << "tile " << tile;
        EXPECT_LT(step, 60.0f) << "tile " << tile;
    }
}

} // namespace
} // namespace game::boardtest
