/*
 * Checks what the mini-games have in common, whichever game is played: the task popup of a first
 * showing, the level button with its pause popup, the ignored back key, the idle reminder and the
 * drawn voices. A first showing speaks its task lines in the popup while Is_Char_Popup holds back
 * the game's touches; once the popup is gone, the level button leads to the pause popup and from
 * there to the board. Showing counters in globals decide whether the popup comes at all, so tests
 * set them before they create a scene.
 */
#include "game/minigames/MiniGameFrame.h"

#include "game/app/Scenes.h"
#include "game/board/LevelScreen.h"
#include "game/minigames/CharacterPopup.h"
#include "game/minigames/MiniGameFixture.h"
#include "game/minigames/Phase2.h"
#include "game/screens/ExitPopUp.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace game {
namespace {

using testing::kEndSeconds;

// One row of the station test: what the board opens and what its popup is expected to say, with
// the seconds allotted to each line. The class name also ends up in the screen report and in the
// test's own name.
struct Station {
    MiniGame game;
    int index;
    const char* className;
    const char* firstLine;
    double firstLineSeconds;
    const char* secondLine; // "" for none
    double secondLineSeconds;
};

// Lets GoogleTest print a row by its class name in failure messages instead of dumping the
// struct's bytes.
std::ostream& operator<<(std::ostream& out, const Station& station) {
    return out << station.className;
}

const Station kStations[] = {
    {MiniGame::Phase2, 1, "Phase2", "decorate the chocolates.mp3", 5.76, "Drag the pieces and put them.mp3",
     5.19},
    {MiniGame::Phase3, 2, "Phase3", "catch all these letters.mp3", 12.67, "", 0},
    {MiniGame::Phase4, 3, "Phase4", "Count the candies.mp3", 7.56, "", 0},
    {MiniGame::Phase5, 4, "Phase5", "All the lollipops are growing in the garden.mp3", 13.55, "", 0},
    {MiniGame::Phase6, 5, "Phase6", "All the things Zuzu needs are here.mp3", 5.24,
     "Zuzu needs your help to find things.mp3", 8.03},
    {MiniGame::Phase7, 6, "Phase7", "Every objects are hidden.mp3", 8.3, "", 0},
    {MiniGame::Phase8, 7, "Phase8", "prepare some delicious food.mp3", 8.5, "", 0},
};

class EveryStation : public ::testing::TestWithParam<Station>, public testing::MiniGameTest {
  protected:
    // Collects the reported screens in call order, so the game must come before its popup in the
    // comparison.
    std::vector<std::string> screenNames() {
        std::vector<std::string> names;
        for (const HostCall& call : host.calls())
            if (call.method == "sendScreen")
                names.push_back(call.args.at(0));
        return names;
    }
};

TEST_P(EveryStation, IntroducesItsTaskIgnoresTheBackKeyAndLeadsBackToTheBoard) {
    const Station& station = GetParam();
    double start = driver.time();
    MiniGameFrame* game = show<MiniGameFrame>(scenes::miniGame(station.game));
    ASSERT_NE(game, nullptr) << "the board's station " << station.index << " opens no mini-game of the frame";

    EXPECT_EQ(Which_Level, station.index);
    EXPECT_EQ(screenNames(), (std::vector<std::string>{std::string("Lollyvale : ") + station.className,
                                                       "Lollyvale : CharacterPopup"}));
    EXPECT_TRUE(Is_Char_Popup);
    ASSERT_NE(game->taskPopup(), nullptr);
    EXPECT_FALSE(game->levelButton()->isVisible()) << "the level button waits for the popup";

    // The first press comes while input is still off, the second after it has come on at 2.0 s.
    // The key is enabled by then, so the second press shows that the game itself does nothing with
    // it.
    advanceTo(start + 1.5);
    driver.pressBack();
    advanceTo(start + 2.5);
    EXPECT_TRUE(game->isKeyBackEnabled());
    driver.pressBack();
    driver.step();
    EXPECT_FALSE(driver.director().isSceneSwitchPending()) << "the back key does nothing in a mini-game";
    EXPECT_AT(lastStart(station.firstLine), start + 2.0);

    // Lines start 2.0 s into the showing and follow each other without a gap. Phase2 ends at 2.0 +
    // 5.76 + 5.19 = 12.95 s; a station without a second line adds 0.
    double endStep = start + 2.0 + station.firstLineSeconds + station.secondLineSeconds;
    if (*station.secondLine) {
        advanceTo(endStep);
        EXPECT_AT(lastStart(station.secondLine), start + 2.0 + station.firstLineSeconds);
    }
    // After the last line the popup still plays its ending. The checks 0.1 s before and after this
    // moment pin the closing down from both sides.
    double closed = endStep + kEndSeconds + CharacterPopup::kEndExtraSeconds;
    advanceTo(closed - 0.1);
    EXPECT_TRUE(Is_Char_Popup);
    EXPECT_FALSE(game->levelButton()->isVisible());
    advanceTo(closed + 0.1);
    EXPECT_FALSE(Is_Char_Popup);
    EXPECT_EQ(game->taskPopup(), nullptr);
    EXPECT_TRUE(game->levelButton()->isVisible()) << "Entry_Sound shows the level button";

    tapOn(game->levelButton());
    driver.advance(0.3);
    ASSERT_EQ(countChildren<ExitPopUp>(game), 1);
    // The cast is unchecked: it relies on the count just asserted and on the pause popup being the
    // child added last.
    auto* popup = static_cast<ExitPopUp*>(game->getChildren().back().get());
    tapOn(popup->yesButton());
    driver.advance(1.0);
    EXPECT_EQ(runningLayer<MiniGameFrame>(), nullptr) << "Yes leads to the board";
    EXPECT_TRUE(host.wasAsked("showInterstitialAd"));
    EXPECT_EQ(Which_Level, station.index) << "no global changes on the way back";
}

INSTANTIATE_TEST_SUITE_P(Stations, EveryStation, ::testing::ValuesIn(kStations),
                         [](const ::testing::TestParamInfo<Station>& row) { return row.param.className; });

class MiniGameFrameTest : public ::testing::Test, public testing::MiniGameTest {
  protected:
    // The first chocolate, with its task popup; input comes on at 2.0 s.
    Phase2* showFirstChocolate() {
        Phase2* game = show<Phase2>(Phase2::createScene());
        advanceTo(3.0);
        return game;
    }
    // Drags a piece from the panel and lets go 80 below its shadow, a spot where the drop counts
    // once the game accepts touches.
    void dragPieceToItsShadow(Phase2* game, int piece) {
        eng::Vec2 drop = game->shadowPosition(piece) - eng::Vec2(0, 80);
        driver.drag(centreOf(game->panelPiece(piece)), onScreen(game, drop), 0.3);
    }
};

TEST_F(MiniGameFrameTest, LaterShowingsOpenWithoutThePopupAndWithTheLevelButtonReady) {
    // A showing that is not the first: the counter is given the value it would have by then, and
    // the frame must leave out the popup and show the level button from the start.
    struct Showing {
        MiniGame game;
        int* counter;
        int value; // as the earlier showings leave it
        float levelButtonX;
    };
    const Showing showings[] = {
        {MiniGame::Phase2, &Phs1_Which_Item, 1, 55},   {MiniGame::Phase3, &Phs3_View_Counter, 1, 55},
        {MiniGame::Phase5, &Phs2_View_Counter, 1, 55}, {MiniGame::Phase7, &Phs7_View_Counter, 2, 300},
        {MiniGame::Phase8, &Phs8_View_Counter, 2, 55},
    };
    for (const Showing& showing : showings) {
        *showing.counter = showing.value;
        MiniGameFrame* game = show<MiniGameFrame>(scenes::miniGame(showing.game));
        ASSERT_NE(game, nullptr);
        SCOPED_TRACE(game->stationIndex());
        EXPECT_EQ(game->taskPopup(), nullptr);
        EXPECT_FALSE(Is_Char_Popup);
        EXPECT_TRUE(game->levelButton()->isVisible());
        EXPECT_EQ(game->levelButton()->getPosition(), eng::Vec2(showing.levelButtonX, 960 + 132));

        // Counted from the current time, since one driver runs through the whole table and its
        // clock is not reset between rows.
        advanceTo(driver.time() + 2.1);
        tapOn(game->levelButton());
        driver.advance(0.3);
        EXPECT_EQ(countChildren<ExitPopUp>(game), 1);
    }
}

TEST_F(MiniGameFrameTest, ATouchWhileThePopupShowsChangesNothingInTheGame) {
    Phase2* game = showFirstChocolate();
    // Touch delivery is already on, so when the drag and tap below do nothing, it is the popup
    // that holds them back.
    ASSERT_TRUE(deliveryEnabled());
    ASSERT_TRUE(Is_Char_Popup);

    eng::Vec2 levelButton = centreOf(game->levelButton());
    dragPieceToItsShadow(game, 1);
    driver.tap(levelButton);
    driver.advance(0.5);

    // placedCount starts at 1 before any piece is placed, so 1 means that the drag changed
    // nothing.
    EXPECT_EQ(game->placedCount(), 1) << "only the placeholder counts";
    EXPECT_TRUE(game->panelPiece(1)->isVisible());
    EXPECT_EQ(timesPlayed("object tap.mp3"), 0);
    EXPECT_EQ(countChildren<ExitPopUp>(game), 0);
    EXPECT_NE(game->taskPopup(), nullptr);
}

// The autoplay leaves only a game it has played out: the pause popup opened mid-game by someone else
// (a stray tap on the level button) is answered No, the game goes on, and at its end the autoplay opens
// the popup itself and answers Yes.
TEST_F(MiniGameFrameTest, TheAutoplayAnswersNoToAPopupItDidNotOpenAndYesToItsOwn) {
    Phase2* game = showFirstChocolate();
    testing::DriverHands hands(driver);
    ASSERT_TRUE(autoplayUntil([&] { return !game->taskPopup() && !Is_Char_Popup; }, 20, hands));
    driver.tap(centreOf(game->levelButton()));
    driver.advance(1.0);
    ASSERT_EQ(countChildren<ExitPopUp>(game), 1);
    // This also holds when the game has been left, so the wait ends on either answer; the check
    // that the same Phase2 is still running is what proves the answer was No.
    auto popupGone = [&] {
        Phase2* shown = runningLayer<Phase2>(); // none once the game is left
        return !shown || countChildren<ExitPopUp>(shown) == 0;
    };
    ASSERT_TRUE(autoplayUntil(popupGone, 5, hands));
    // A Yes would have led to the board within this time.
    driver.advance(2.0);
    EXPECT_EQ(runningLayer<Phase2>(), game) << "the game goes on";
    EXPECT_TRUE(autoplayUntil([&] { return runningLayer<LevelScreen>() != nullptr; }, 300, hands))
        << "and is left once played out";
}

TEST_F(MiniGameFrameTest, AfterASkipTheGameStartsAtOnceButItsTouchesWaitUntilThePopupIsGone) {
    Phase2* game = showFirstChocolate();
    CharacterPopup* popup = game->taskPopup();
    ASSERT_TRUE(popup->skipButton()->isVisible());

    double skipped = driver.time();
    tapOn(popup->skipButton());
    EXPECT_TRUE(game->levelButton()->isVisible()) << "Entry_Sound runs at once";
    EXPECT_GT(game->hintLayer()->hand()->getNumberOfRunningActions(), 0u) << "the drag hint starts at once";

    // The popup lingers after the skip: 0.2 s, then the same ending as after its last line.
    double gone = skipped + 0.2 + kEndSeconds + CharacterPopup::kEndExtraSeconds;
    // Leaves room for the 0.3 s drag and the tap before the popup is gone; the assertion on the
    // time below guards that.
    advanceTo(gone - 0.6);
    dragPieceToItsShadow(game, 1);
    driver.tap(centreOf(game->levelButton()));
    driver.step();
    ASSERT_LT(driver.time(), gone);
    EXPECT_EQ(game->placedCount(), 1);
    EXPECT_EQ(countChildren<ExitPopUp>(game), 0) << "the level button waits for the popup as well";
    EXPECT_TRUE(Is_Char_Popup);

    advanceTo(gone + 0.1);
    EXPECT_EQ(game->taskPopup(), nullptr);
    // The same drag that was ignored a moment ago now places the piece, so the popup was the one
    // thing in its way.
    dragPieceToItsShadow(game, 1);
    EXPECT_EQ(game->placedCount(), 2);
}

TEST_F(MiniGameFrameTest, TwoQuickTapsOnTheLevelButtonOpenOnePausePopup) {
    Phs1_Which_Item = 1; // the second chocolate: no popup, the button shows at once
    Phase2* game = show<Phase2>(Phase2::createScene());
    advanceTo(2.1);
    eng::Vec2 button = centreOf(game->levelButton());

    driver.tap(button);
    // The second tap comes three frames after the first, the third when the popup is already open.
    // The single button sound shows that neither of them was taken.
    driver.step(3);
    driver.tap(button);
    driver.advance(0.5);
    driver.tap(button);
    driver.advance(0.5);

    EXPECT_EQ(countChildren<ExitPopUp>(game), 1);
    EXPECT_EQ(timesPlayed("Other button.mp3"), 1);
    EXPECT_EQ(game->levelButton()->getTag(), 0) << "the button is idle again behind the popup";
}

// A mini-game with an idle reminder and nothing else; its reminder is "task voice.mp3".
class IdleGame : public MiniGameFrame {
  public:
    static constexpr float kFirstDelay = 4.0f;
    const MiniGameDef& def() const override {
        // The definition keeps this variable's address, so it has to outlive the call; 1 stands
        // for a showing already made.
        static int showings = 1; // a later showing: no task popup
        static const MiniGameDef facts =
            MiniGameDef{"IdleGame", MiniGame::Phase3}.withShowingCounter(&showings).withIdleReminder();
        return facts;
    }

  protected:
    void buildContent() override { startIdleReminder(kFirstDelay); }
    void replayTaskVoice() override { playEffect("task voice.mp3"); }
};

TEST_F(MiniGameFrameTest, TheIdleReminderComesFirstAfterItsDelayAnd14SecondsThenEvery15Seconds) {
    double start = driver.time();
    show<IdleGame>(GameLayer::createScene<IdleGame>());

    // The reminders are due at 4 + 14 = 18 s, then 33 and 48 s, so 49 s is just past the third and
    // well before the fourth at 63 s.
    advanceTo(start + 49);
    std::vector<double> reminders = driver.sounds().startTimes("task voice.mp3");
    ASSERT_EQ(reminders.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_AT(reminders[i], start + IdleGame::kFirstDelay + 14 + 15 * i);

    driver.touchDown({384, 512});
    // The finger goes down at 49 s and stays past 63 s, when the next reminder was due. After the
    // lift the wait starts again with a full 15 s and without the first delay.
    advanceTo(start + 70);
    EXPECT_EQ(timesPlayed("task voice.mp3"), 3) << "a finger on the screen holds the reminder";
    double lifted = driver.time();
    driver.touchUp({384, 512});
    advanceTo(lifted + 31);
    reminders = driver.sounds().startTimes("task voice.mp3");
    ASSERT_EQ(reminders.size(), 5u);
    EXPECT_AT(reminders[3], lifted + 15);
    EXPECT_AT(reminders[4], lifted + 30);

    // The flag is set by hand, as this game has no popup. The 40 s afterwards would hold two
    // reminders if the tap had restarted them.
    Is_Char_Popup = true;
    driver.tap({384, 512});
    driver.advance(40);
    EXPECT_EQ(timesPlayed("task voice.mp3"), 5) << "a touch under the task popup does not restart it";
}

TEST_F(MiniGameFrameTest, PraiseAndCorrectionVoicesAreDrawnByModulo) {
    MiniGameFrame* game = show<MiniGameFrame>(scenes::miniGame(MiniGame::Phase4));
    // Seven praises, so 7 wraps round to the first. 0xFFFFFFFF leaves 3 when divided by 7; it also
    // shows that the draw is taken as unsigned, since a signed -1 would give a negative index.
    const std::vector<std::pair<uint32_t, const char*>> praise = {
        {0, "awesome.mp3"},  {1, "good job.mp3"},  {2, "perfect.mp3"},
        {3, "welldone.mp3"}, {4, "excellent.mp3"}, {5, "you doing great.mp3"},
        {6, "great.mp3"},    {7, "awesome.mp3"},   {0xFFFFFFFFu, "welldone.mp3"},
    };
    // Six corrections: 6 wraps to the first, and 0xFFFFFFFF again leaves 3.
    const std::vector<std::pair<uint32_t, const char*>> correction = {
        {0, "incorrect.mp3"},   {1, "no no.mp3"},
        {2, "oops.mp3"},        {3, "oh you newed to try again.mp3"},
        {4, "thats wrong.mp3"}, {5, "uh uyh not that one.mp3"},
        {6, "incorrect.mp3"},   {0xFFFFFFFFu, "oh you newed to try again.mp3"},
    };
    for (bool right : {true, false})
        for (const auto& [r, file] : right ? praise : correction) {
            driver.sounds().clear();
            driver.random().script({r});
            game->appreciation_Vocal(right);
            // Compares the whole list since the clear, so a second voice would fail the test as
            // much as a wrong one.
            EXPECT_EQ(driver.sounds().effectsPlayed(), std::vector<std::string>{file}) << "r = " << r;
        }
}

} // namespace
} // namespace game
