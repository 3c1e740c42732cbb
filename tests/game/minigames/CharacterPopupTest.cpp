/*
 * Runs mini-game scenes on the driver's clock and checks when their task popup speaks, plays its
 * End animation, closes and hands the game over. Each test notes the start time before showing its
 * scene and works out the expected moments from it, looking just before and just after the ones
 * that matter. Once the close is due, the tests ask the game for its popup, which must then be
 * null, instead of using the pointer they took at the start.
 */
#include "game/minigames/CharacterPopup.h"

#include "game/minigames/MiniGameFixture.h"
#include "game/minigames/Phase2.h"
#include "game/minigames/Phase4.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using testing::kEndSeconds;

class CharacterPopupTest : public ::testing::Test, public testing::MiniGameTest {
  protected:
    // Adds one for each StopAll among the recorded sound events, so a test can tell a single stop
    // from a repeated one.
    int stopAllCount() {
        int count = 0;
        for (const eng::SoundEvent& event : driver.sounds().events())
            count += event.kind == eng::SoundEvent::Kind::StopAll;
        return count;
    }
};

TEST_F(CharacterPopupTest, TheFirstStationsEndStepComes1195SecondsAfterSpeakingAndTheCloseAsTheCardLeaves) {
    double start = driver.time();
    Phase2* game = show<Phase2>(Phase2::createScene());
    CharacterPopup* popup = game->taskPopup();
    ASSERT_NE(popup, nullptr);
    // This has to be read before time moves on, while the card still stands 800 units left of its
    // resting place.
    float cardRest = popup->card()->getPositionX() + 800;

    double spoken = start + 1.0;
    advanceTo(spoken + 1.1);
    EXPECT_AT(lastStart("decorate the chocolates.mp3"), spoken + 1.0);
    EXPECT_NEAR(popup->card()->getPositionX(), cardRest, 0.01) << "the card has slid in";
    EXPECT_EQ(popup->character()->getCurrentAnimationName(CharacterPopup::kCharacterTrack), "Pose_8");

    advanceTo(spoken + 11.95 - 0.05);
    EXPECT_NE(popup->character()->getCurrentAnimationName(CharacterPopup::kCharacterTrack), "End");
    advanceTo(spoken + 11.95 + 0.05);
    EXPECT_EQ(popup->character()->getCurrentAnimationName(CharacterPopup::kCharacterTrack), "End");

    // The close is counted from the End step: its start at 11.95 s after speaking, the length of
    // End, then the extra wait.
    double closed = spoken + 11.95 + kEndSeconds + CharacterPopup::kEndExtraSeconds;
    advanceTo(closed - 0.05);
    ASSERT_NE(game->taskPopup(), nullptr);
    EXPECT_NEAR(popup->card()->getPositionX(), cardRest - 800, 20) << "the card is almost out";
    advanceTo(closed + 0.05);
    EXPECT_EQ(game->taskPopup(), nullptr);
    EXPECT_FALSE(Is_Char_Popup);
}

TEST_F(CharacterPopupTest, TheSkipButtonIgnoresTapsUntilItShowsThenHandsOverAtOnceAndOnlyOnce) {
    double start = driver.time();
    Phase4* game = show<Phase4>(Phase4::createScene()); // takes touches from the start
    CharacterPopup* popup = game->taskPopup();
    eng::Vec2 skip = centreOf(popup->skipButton());

    advanceTo(start + 1.5);
    // The button is still hidden at 1.5 s, so this tap must neither click nor hand the game over.
    driver.tap(skip);
    EXPECT_EQ(timesPlayed("Tap Button.mp3"), 0);
    EXPECT_FALSE(game->levelButton()->isVisible());

    advanceTo(start + 2.5);
    ASSERT_TRUE(popup->skipButton()->isVisible());
    ASSERT_EQ(timesPlayed("Count the candies.mp3"), 1);
    double skipped = driver.time();
    driver.tap(skip);
    // A few frames pass so that the second tap arrives as a touch of its own, while the popup is
    // already leaving.
    driver.step(3);
    driver.tap(skip);
    EXPECT_EQ(timesPlayed("Tap Button.mp3"), 1) << "a second tap is ignored";
    EXPECT_EQ(stopAllCount(), 1) << "the line being spoken stops";
    EXPECT_TRUE(game->levelButton()->isVisible()) << "Entry_Sound at once";

    advanceTo(skipped + 0.3);
    EXPECT_EQ(popup->character()->getCurrentAnimationName(CharacterPopup::kCharacterTrack), "End");
    // A skip starts End 0.2 s after the tap, so the close no longer depends on the 11.95 s of the
    // spoken line.
    double closed = skipped + 0.2 + kEndSeconds + CharacterPopup::kEndExtraSeconds;
    advanceTo(closed - 0.05);
    EXPECT_TRUE(Is_Char_Popup);
    advanceTo(closed + 0.05);
    EXPECT_EQ(game->taskPopup(), nullptr);
    EXPECT_FALSE(Is_Char_Popup);
    // By 30 s the unskipped course would long be over, so a line started again by a leftover timer
    // would be counted here.
    advanceTo(start + 30);
    EXPECT_EQ(timesPlayed("Count the candies.mp3"), 1);
}

// A mini-game whose station has no lines.
class StationWithoutLines : public MiniGameFrame {
  public:
    const MiniGameDef& def() const override {
        // The facts are static because def() returns a reference, which must stay valid after the
        // call.
        static const MiniGameDef facts =
            MiniGameDef{"StationWithoutLines", MiniGame::None}.withTaskPopup(TaskPopupOn::EveryShowing);
        return facts;
    }
};

TEST_F(CharacterPopupTest, WithoutLinesForTheStationThePopupClosesAfterItsJumpRatherThanStayForGood) {
    double start = driver.time();
    auto* game = show<StationWithoutLines>(GameLayer::createScene<StationWithoutLines>());
    ASSERT_NE(game->taskPopup(), nullptr);

    // No line sets the length here, so End is expected 2.0 s after the start, with its own length
    // and the extra wait on top.
    double closed = start + 1.0 + 1.0 + kEndSeconds + CharacterPopup::kEndExtraSeconds;
    advanceTo(closed + 0.05);
    EXPECT_EQ(game->taskPopup(), nullptr);
    EXPECT_FALSE(Is_Char_Popup);
    EXPECT_TRUE(game->levelButton()->isVisible()) << "the game is handed over all the same";
    EXPECT_TRUE(driver.sounds().effectsPlayed().empty());
}

} // namespace
} // namespace game
