// The candy kitchen's sticks and moulds, and its fridge, played on the default pack's pictures so that
// every sprite has the size the child sees.
#include "game/common/Layout.h"
#include "game/common/SceneDriver.h"
#include "game/minigames/KitchenFridge.h"
#include "game/minigames/KitchenMoulds.h"
#include "game/minigames/Phase8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace game {
namespace {

// The fridge speaks this line when the candy is frozen, whether the child opened the door too late
// or it opened itself.
constexpr const char* kTooLate = "oh you newed to try again.mp3";
// Flavour number written to Phs8_Which_Fruit_Flavor before a showing; the moulds are then compared
// with flavourColour(kBanana).
constexpr int kBanana = 4;

// Fixture for both kitchen steps: showStep puts one on the screen, the finger helpers turn a
// wanted stick or spout position into a window point, and layAllSticks and putTrayIn bring a step
// to the state a test starts from.
class KitchenMouldsAndFridgeTest : public ::testing::Test, public testing::SceneDriver {
  protected:
    KitchenMouldsAndFridgeTest() : SceneDriver(testing::ScenePack::Default) {}

    // Kitchen step `step` with its touches on (they come 2.0 s after the showing starts).
    template <typename Step> Step* showStep(int step) {
        // Both globals have to be set before createScene, because the new kitchen takes its step
        // from the counter: 3 gives KitchenMoulds, 4 gives KitchenFridge.
        Phs8_View_Counter = step;
        Phs8_Which_Fruit_Flavor = kBanana;
        kitchen = show<Phase8>(Phase8::createScene());
        advanceTo(driver.time() + 2.1);
        // The cast yields null when the counter led to a different step than the caller asked for,
        // so a test can assert on the result before using it.
        return dynamic_cast<Step*>(kitchen->step());
    }

    // The window point of the finger that holds a stick at `stickAt` (layer space): the stick hangs
    // 80 above the finger.
    eng::Vec2 fingerForStick(eng::Vec2 stickAt) {
        // The lift is subtracted because y grows upwards: for a stick wanted at y 500 the finger
        // goes to 420.
        return onScreen(kitchen, stickAt - eng::Vec2(0, KitchenMoulds::kStickLift));
    }
    // The finger that puts the bowl's spout at `spoutAt` (layer space).
    eng::Vec2 fingerForSpout(eng::Vec2 spoutAt) {
        return onScreen(kitchen, spoutAt - KitchenMoulds::pourOffset());
    }

    // Lays the next stick in one drag. stickCount() is the number of the stick whose turn it is,
    // not of those laid: it starts at 1 and reads 4 after the third, when no place is left, so
    // call this at most three times per showing.
    void layStick(KitchenMoulds* step) {
        int next = step->stickCount();
        driver.drag(onScreen(kitchen, KitchenMoulds::stickHome()), fingerForStick(step->placeOfStick(next)),
                    0.3);
        driver.advance(0.3);
    }
    // All three sticks laid and the bowl slid in.
    void layAllSticks(KitchenMoulds* step) {
        for (int k = 1; k <= 3; ++k)
            layStick(step);
        // The bowl stands on its tray 0.55 s after the third stick is laid, so this wait, on top
        // of the 0.3 s inside layStick, leaves it ready to be held.
        driver.advance(0.6);
    }

    // Needs a fresh fridge step with the door shut: the tap opens the door and brings the tray up,
    // 0.6 s lets it arrive, and dropping it on the fridge shuts the door and starts the cooling.
    void putTrayIn(KitchenFridge* step) {
        tapOn(step->fridge());
        driver.advance(0.6);
        dragNodeTo(step->tray(), kitchen, step->fridge()->getPosition());
    }
    // Steps until the cooling bar shows `percent`.
    void coolTo(KitchenFridge* step, float percent) {
        // The frame limit ends the loop if the bar stops short of the target, so a stalled cooling
        // fails the check below instead of hanging the test.
        for (int frames = 0; step->coolingBar()->getPercentage() < percent && frames < 2000; ++frames)
            driver.step();
        // Exact equality means that the target must be a value the bar really shows, such as a
        // whole percent. A failure here leaves only this helper; the calling test runs on.
        ASSERT_EQ(step->coolingBar()->getPercentage(), percent);
    }

    // Set by showStep to the layer it showed. Tests compare the running layer with it to tell
    // whether the kitchen has moved on to a new showing.
    Phase8* kitchen = nullptr;
};

// ---- sticks and moulds ----------------------------------------------------------------------------

TEST_F(KitchenMouldsAndFridgeTest, TheSticksAreTakenInOrderAndTheThirdBringsTheBowlInsteadOfPraise) {
    auto* step = showStep<KitchenMoulds>(3);
    ASSERT_NE(step, nullptr);
    EXPECT_GT(step->looseStick(1)->getNumberOfRunningActions(), 0u) << "stick 1 sways";
    EXPECT_EQ(step->looseStick(2)->getNumberOfRunningActions(), 0u) << "stick 2 lies still";
    EXPECT_GT(step->looseStick(3)->getNumberOfRunningActions(), 0u) << "stick 3 sways";
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(step->mould(k)->getColor(), flavourColour(kBanana));

    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        // The three loose sticks share one home, so the same touch point takes stick 1, 2 and 3 in
        // turn, each once the one before it has been parked.
        eng::Vec2 home = onScreen(kitchen, KitchenMoulds::stickHome());
        driver.touchDown(home);
        EXPECT_EQ(step->selectedTool(), k) << "the first stick still on the spot";
        EXPECT_EQ(step->looseStick(k)->getRotation(), 0);
        EXPECT_EQ(step->looseStick(k)->getNumberOfRunningActions(), 0u);
        driver.step();
        // The stick is laid inside the touchMove, so the praise draw must be scripted just before
        // it; 1 gives "good job.mp3". Clearing the script afterwards matters for stick 3, which
        // draws no praise and would leave the value for a later draw.
        driver.random().script({1});
        driver.touchMove(fingerForStick(step->placeOfStick(k)));
        driver.random().clearScript();
        EXPECT_TRUE(step->placedStick(k)->isVisible()) << "laid during the drag";
        EXPECT_EQ(step->looseStick(k)->getPosition(), KitchenMoulds::parked());
        EXPECT_EQ(step->stickCount(), k + 1);
        // The tool is dropped at the moment of laying, while the finger is still down, so the
        // touchUp that follows has nothing left to release.
        EXPECT_EQ(step->selectedTool(), 0);
        driver.touchUp(fingerForStick(step->placeOfStick(k)));
        EXPECT_EQ(timesPlayed("put sound.mp3"), k);
        driver.advance(0.3);
    }
    EXPECT_EQ(timesPlayed("stick pick.mp3"), 3);
    EXPECT_EQ(timesPlayed("good job.mp3"), 2) << "praise for sticks 1 and 2 only";

    // The bowl's arrival and its spoken line are timed from the third stick's sound, which starts
    // when the stick is laid and not when the finger lifts.
    double third = lastStart("put sound.mp3");
    advanceTo(third + 0.55);
    EXPECT_EQ(step->bowl()->getPosition(), KitchenMoulds::trayHome());
    EXPECT_AT(lastStart("Now put the liquid.mp3"), third + 0.5);
    driver.tap(onScreen(kitchen, KitchenMoulds::stickHome()));
    EXPECT_EQ(step->selectedTool(), 0) << "no stick is left to take";
}

// The touch area is wider than the stick itself. The cases probe both sides of the middle: 38 to
// the right or left still takes stick 1, 42 takes nothing.
TEST_F(KitchenMouldsAndFridgeTest, AThinStickIsTakenWithin40BesideItsMiddle) {
    const struct {
        float beside;
        int taken;
    } cases[] = {{12, 1}, {38, 1}, {-38, 1}, {42, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.beside);
        // Each case gets a new showing, so stick 1 is back at its home whatever the case before
        // did with it.
        showStep<KitchenMoulds>(3);
        advanceTo(driver.time() + 0.9); // the sticks stand upright between two sways
        eng::Vec2 at = KitchenMoulds::stickHome() + eng::Vec2(c.beside, 0);
        driver.touchDown(onScreen(kitchen, at));
        EXPECT_EQ(kitchen->step()->selectedTool(), c.taken);
        driver.touchUp(onScreen(kitchen, at));
    }
}

// The snap distance is 35, and guided play stretches it by half to 52.5. The cases sit just inside
// and just outside each limit: 34 and 36, then 52 and 53.
TEST_F(KitchenMouldsAndFridgeTest, AStickSnapsDuringTheDragOnlyWithin35OfItsPlaceAndOtherwiseGoesHome) {
    const struct {
        float distance;
        bool guided; // guided play's forgiving drags: 52.5
        bool laid;
    } cases[] = {{34, false, true}, {36, false, false}, {52, true, true}, {53, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        // Set before showStep, so that the whole showing is played under the case's mode.
        Guided_Play = c.guided;
        auto* step = showStep<KitchenMoulds>(3);
        // The stick is held straight below its place, so the offset in y is the whole distance:
        // with 34 it lies 34 away and snaps, with 36 it stays on the finger.
        eng::Vec2 at = step->placeOfStick(1) + eng::Vec2(0, -c.distance);
        driver.touchDown(onScreen(kitchen, KitchenMoulds::stickHome()));
        driver.step();
        driver.touchMove(fingerForStick(at));
        EXPECT_EQ(step->placedStick(1)->isVisible(), c.laid);
        EXPECT_EQ(step->stickCount(), c.laid ? 2 : 1);
        driver.step();
        driver.touchUp(fingerForStick(at));
        // A stick that was not laid needs a moment to travel home after the release; one that was
        // laid is already parked and must not be moved by the touchUp.
        driver.advance(0.25);
        EXPECT_EQ(step->looseStick(1)->getPosition(),
                  c.laid ? KitchenMoulds::parked() : KitchenMoulds::stickHome());
        EXPECT_EQ(step->looseStick(1)->getNumberOfRunningActions(), 0u) << "its sway does not resume";
        EXPECT_EQ(step->stickCount(), c.laid ? 2 : 1);
    }
}

// The second argument of the touch calls is the finger: 0 takes the stick, 1 tries to interfere.
TEST_F(KitchenMouldsAndFridgeTest, ASecondFingerNeitherTakesNorMovesNorDropsTheHeldStick) {
    auto* step = showStep<KitchenMoulds>(3);
    eng::Vec2 home = onScreen(kitchen, KitchenMoulds::stickHome());
    eng::Vec2 aside = onScreen(kitchen, KitchenMoulds::stickHome() + eng::Vec2(200, 0));
    driver.touchDown(home, 0);
    // Finger 0 carries stick 1 away first, which leaves stick 2 lying free at the home spot where
    // finger 1 then touches down.
    driver.touchMove(aside, 0);
    driver.touchDown(home, 1);
    driver.touchMove(fingerForStick(step->placeOfStick(1)), 1);
    driver.touchUp(fingerForStick(step->placeOfStick(1)), 1);
    EXPECT_EQ(step->selectedTool(), 1);
    EXPECT_EQ(step->stickCount(), 1);
    EXPECT_EQ(step->looseStick(2)->getPosition(), KitchenMoulds::stickHome());
    EXPECT_NE(step->looseStick(1)->getPosition(), KitchenMoulds::stickHome())
        << "still held by the first finger";

    // The held stick still answers to finger 0 after all that finger 1 did, and is laid as usual.
    driver.touchMove(fingerForStick(step->placeOfStick(1)), 0);
    EXPECT_EQ(step->stickCount(), 2);
    driver.touchUp(fingerForStick(step->placeOfStick(1)), 0);
}

// Follows one bowl through the three moulds. The pouring distance lies between 19 and 21 from a
// mould's place, and a mould that has been poured into ignores the spout from then on.
TEST_F(KitchenMouldsAndFridgeTest, EachMouldFillsOnceAndTheThirdLeadsToTheFridge) {
    auto* step = showStep<KitchenMoulds>(3);
    layAllSticks(step);
    driver.touchDown(centreOf(step->bowl()));
    ASSERT_EQ(step->selectedTool(), KitchenMoulds::kBowlTool);

    // 21 from mould 1 pours nothing; 19 fills it, and the spout passing again adds nothing.
    driver.touchMove(fingerForSpout(step->placeOfMould(1) + eng::Vec2(21, 0)));
    EXPECT_EQ(step->mould(1)->getNumberOfRunningActions(), 0u);
    driver.touchMove(fingerForSpout(step->placeOfMould(1) + eng::Vec2(19, 0)));
    driver.touchMove(fingerForSpout(step->placeOfMould(1)));
    // No time passes between the two moves, so exactly one running action shows that the second
    // pass did not start another filling.
    EXPECT_EQ(step->mould(1)->getNumberOfRunningActions(), 1u);
    // The tag is set when the filling starts, not when it ends; that is what keeps the spout from
    // filling the mould again meanwhile.
    EXPECT_EQ(step->mould(1)->getTag(), KitchenMoulds::kFilledTag);
    driver.advance(0.25);
    driver.touchMove(fingerForSpout(step->placeOfMould(1)));
    EXPECT_EQ(step->mould(1)->getNumberOfRunningActions(), 0u);
    // A mould fills by growing from scale 0 to 1: after 0.25 s mould 1 is at full size while mould
    // 2, not yet poured, is still at 0.
    EXPECT_EQ(step->mould(1)->getScaleX(), 1.0f);
    EXPECT_EQ(step->mould(2)->getScaleX(), 0.0f);

    // Let go between the moulds: the bowl goes home upright; held again, it goes on pouring.
    driver.touchUp(fingerForSpout(step->placeOfMould(1)));
    driver.advance(0.25);
    EXPECT_EQ(step->bowl()->getPosition(), KitchenMoulds::trayHome());
    EXPECT_EQ(step->bowl()->getRotation(), 0);
    driver.touchDown(centreOf(step->bowl()));
    driver.touchMove(fingerForSpout(step->placeOfMould(2)));
    EXPECT_EQ(Phs8_View_Counter, 3);
    // Scripted right before the move that fills the last mould, since the praise is drawn in that
    // move; 3 gives "welldone.mp3".
    driver.random().script({3});
    driver.touchMove(fingerForSpout(step->placeOfMould(3)));
    double filled = driver.time();
    EXPECT_EQ(timesPlayed("welldone.mp3"), 1);
    // The counter goes to 4 as soon as the third mould is poured, while the old step stays on the
    // screen for another second. Touches are off and the bowl is dropped in that time, so nothing
    // can be poured twice.
    EXPECT_EQ(Phs8_View_Counter, 4);
    EXPECT_FALSE(deliveryEnabled());
    EXPECT_EQ(step->selectedTool(), 0);
    driver.touchUp(fingerForSpout(step->placeOfMould(3)));

    advanceTo(filled + 1.0 + Phase8::kStepFadeSeconds + 0.1);
    Phase8* fridge = runningLayer<Phase8>();
    ASSERT_NE(fridge, nullptr);
    EXPECT_NE(fridge, kitchen);
    EXPECT_EQ(fridge->kitchenStep(), 4);
}

// The stream shows only while a mould is filling: it needs the bowl in the hand and the spout
// close enough, and it goes away by itself when the mould is full.
TEST_F(KitchenMouldsAndFridgeTest, AStreamRunsFromTheBowlIntoTheMouldThatFillsAndNowhereElse) {
    auto* step = showStep<KitchenMoulds>(3);
    layAllSticks(step);
    driver.touchDown(centreOf(step->bowl()));
    eng::Sprite* stream = step->stream();

    driver.touchMove(fingerForSpout(step->placeOfMould(1) + eng::Vec2(21, 0)));
    EXPECT_FALSE(stream->isVisible()) << "no stream where no mould fills";
    driver.touchMove(fingerForSpout(step->placeOfMould(1)));
    ASSERT_TRUE(stream->isVisible());
    // The box must cover the way from lip to mould, so it has to contain the mould's place and
    // also reach more than 150 above it.
    eng::Rect box = stream->getBoundingBox();
    EXPECT_TRUE(box.containsPoint(step->placeOfMould(1))) << "it lands in the mould";
    EXPECT_GT(box.maxY(), step->placeOfMould(1).y + 150) << "it starts at the bowl's lip, high above";
    EXPECT_EQ(stream->getColor(), step->mould(1)->getColor()) << "the mixture's colour";
    driver.advance(0.4);
    EXPECT_FALSE(stream->isVisible()) << "the mould is full";

    driver.touchMove(fingerForSpout(step->placeOfMould(2)));
    EXPECT_TRUE(stream->isVisible());
    // Mould 2 has only just begun to fill here, so it is the release, not a full mould, that hides
    // the stream.
    driver.touchUp(fingerForSpout(step->placeOfMould(2)));
    EXPECT_FALSE(stream->isVisible()) << "the bowl let go stops pouring";
}

// ---- the fridge -----------------------------------------------------------------------------------

TEST_F(KitchenMouldsAndFridgeTest, TheFridgeOpensForTheTrayAndStaysShutDuringTheFirst40Percent) {
    auto* step = showStep<KitchenFridge>(4);
    ASSERT_NE(step, nullptr);
    EXPECT_LT(centreOf(step->tray()).y, 0) << "the tray waits below the screen";
    EXPECT_AT(lastStart("Great job!! Now place it in the fridge.mp3"), 0.5);

    // Before the tray is in, a tap only opens the door and brings the tray up.
    tapOn(step->fridge());
    driver.advance(0.6);
    EXPECT_TRUE(step->doorOpen());
    EXPECT_EQ(step->door()->getFileName(), "Phs8_Step3_Oven_Door_Part3.png");
    EXPECT_EQ(step->tray()->getPosition(), KitchenFridge::trayHome());
    // Opening the door must not start the cooling; the timer waits for the tray.
    EXPECT_FALSE(kitchen->isScheduled(KitchenFridge::kCoolingTimer));
    tapOn(step->fridge());
    EXPECT_EQ(timesPlayed("door open.mp3"), 1) << "an open door does not open again";

    // Let go below the fridge, the tray comes back.
    dragNodeTo(step->tray(), kitchen, step->fridge()->getPosition() - eng::Vec2(0, 121));
    driver.advance(0.25);
    EXPECT_EQ(step->tray()->getPosition(), KitchenFridge::trayHome());
    EXPECT_FALSE(step->trayInside());

    // The drop limit lies between these two tries: 121 below the fridge's position sends the tray
    // back, 119 puts it inside.
    dragNodeTo(step->tray(), kitchen, step->fridge()->getPosition() - eng::Vec2(0, 119));
    double dropped = driver.time();
    EXPECT_TRUE(step->trayInside());
    EXPECT_FALSE(step->doorOpen());
    EXPECT_EQ(step->tray()->getLocalZOrder(), 3) << "behind the door";
    EXPECT_EQ(timesPlayed("Door close.mp3"), 1);
    advanceTo(dropped + 1.1);
    // The tray settles at a fixed place in the fridge, wherever within the limit it was let go.
    EXPECT_EQ(step->tray()->getPosition(), design(440, 520));
    EXPECT_EQ(step->door()->getFileName(), "Phs8_Step3_Oven_Door_Part1.png");

    tapOn(step->fridge());
    // At this time the bar is still short of 40, so the tap meets the lock: the fridge moves in
    // answer, but the door sound stays at one play.
    advanceTo(dropped + 4.15);
    EXPECT_LT(step->coolingBar()->getPercentage(), 40);
    tapOn(step->fridge());
    EXPECT_EQ(timesPlayed("door open.mp3"), 1) << "locked while cooling";
    EXPECT_GT(step->fridge()->getNumberOfRunningActions(), 0u);
    coolTo(step, 40);
    // Cooling starts 0.3 s after the drop and adds 1 % every 0.1 s, so 40 % comes at 0.3 + 4.0 =
    // 4.3 s.
    EXPECT_AT(driver.time(), dropped + 4.3);
    EXPECT_EQ(step->fridge()->getNumberOfRunningActions(), 0u) << "the lock ends at 40 %";
    EXPECT_GT(kitchen->hintLayer()->hand()->getNumberOfRunningActions(), 0u)
        << "the hand blinks at the handle";
    EXPECT_EQ(Phs8_View_Counter, 4);
}

// Both sides of the limit: 60 % is still good and leads to step 5, 61 % is frozen and leads to a
// new step 4.
TEST_F(KitchenMouldsAndFridgeTest, OpenedAtMost60PercentTheCandyIsGoodAbove60ItIsFrozen) {
    const struct {
        float percent;
        bool good;
    } cases[] = {{60, true}, {61, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        // timesPlayed counts since the last clear, so the second case would otherwise find the
        // first one's voices.
        driver.sounds().clear();
        auto* step = showStep<KitchenFridge>(4);
        putTrayIn(step);
        coolTo(step, c.percent);
        EXPECT_EQ(step->iceCover()->isVisible(), !c.good);
        // 6 gives "great.mp3" as praise. A drawn correction would be "incorrect.mp3" for the same
        // number, so hearing kTooLate in the frozen case shows that this line is fixed.
        driver.random().script({6});
        tapOn(step->fridge());
        double opened = driver.time();
        driver.advance(0.5);
        // Half a second would have added 5 % if the timer were still running.
        EXPECT_EQ(step->coolingBar()->getPercentage(), c.percent) << "the cooling stopped";
        EXPECT_TRUE(step->doorOpen());
        EXPECT_FALSE(deliveryEnabled());
        EXPECT_EQ(timesPlayed("great.mp3"), c.good ? 1 : 0);
        EXPECT_EQ(timesPlayed(kTooLate), c.good ? 0 : 1);
        EXPECT_EQ(Phs8_View_Counter, c.good ? 5 : 4);

        // The good candy stays on view for 2.0 s before the next step, the frozen one for 1.0 s.
        double next = opened + (c.good ? 2.0 : 1.0);
        advanceTo(next - 0.05);
        EXPECT_EQ(runningLayer<Phase8>(), kitchen);
        advanceTo(next + Phase8::kStepFadeSeconds + 0.1);
        Phase8* after = runningLayer<Phase8>();
        ASSERT_NE(after, nullptr);
        EXPECT_NE(after, kitchen);
        EXPECT_EQ(after->kitchenStep(), c.good ? 5 : 4);
    }
}

// The good window is marked on the bar, and guided play gives the slower child twice its 2.0 s.
TEST_F(KitchenMouldsAndFridgeTest, TheGoodWindowIsMarkedAndLastsTwiceAsLongInGuidedPlay) {
    const struct {
        bool guided;
        double window;
    } cases[] = {{false, 2.0}, {true, 4.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.guided);
        Guided_Play = c.guided;
        auto* step = showStep<KitchenFridge>(4);
        const std::string mark = "Phs8_Step4_Good_Window.png";
        const auto& children = kitchen->getChildren();
        // Exactly one child of the kitchen may be the mark, and it must share the bar's position,
        // or it would point at the wrong stretch.
        EXPECT_EQ(std::count_if(children.begin(), children.end(),
                                [&](const auto& n) {
                                    auto* sprite = dynamic_cast<eng::Sprite*>(n.get());
                                    return sprite && sprite->getFileName() == mark &&
                                           sprite->getPosition() == step->coolingBar()->getPosition();
                                }),
                  1);
        putTrayIn(step);
        coolTo(step, 40);
        const double from = driver.time();
        coolTo(step, 60);
        // The window is the 20 % between 40 and 60: at 0.1 s per percent it lasts 2.0 s, in guided
        // play at 0.2 s per percent 4.0 s.
        EXPECT_NEAR(driver.time() - from, c.window, 0.05);
    }
}

// At 98 % nothing happens yet; the next tick, 0.1 s later, fails the step instead of adding to the
// bar. So the failure comes at 0.3 + 9.8 + 0.1 = 10.2 s after the drop with the bar still at 98.
TEST_F(KitchenMouldsAndFridgeTest, LeftShutTheFridgeOpensItselfOnTheTickAfter98AndStep4StartsAgain) {
    auto* step = showStep<KitchenFridge>(4);
    putTrayIn(step);
    double dropped = driver.time();
    coolTo(step, 98);
    EXPECT_AT(driver.time(), dropped + 10.1);
    EXPECT_EQ(timesPlayed(kTooLate), 0);
    EXPECT_TRUE(deliveryEnabled());

    advanceTo(driver.time() + 0.1);
    double failed = lastStart(kTooLate);
    EXPECT_AT(failed, dropped + 10.2);
    EXPECT_EQ(step->coolingBar()->getPercentage(), 98);
    EXPECT_FALSE(kitchen->isScheduled(KitchenFridge::kCoolingTimer));
    EXPECT_TRUE(step->iceCover()->isVisible());
    EXPECT_FALSE(deliveryEnabled());
    EXPECT_EQ(Phs8_View_Counter, 4);
    driver.advance(0.5);
    EXPECT_EQ(step->door()->getFileName(), "Phs8_Step3_Oven_Door_Part3.png") << "the door opened";

    // Here the restart follows 2.0 s after the failure, not 1.0 s as when the child opens the door
    // on frozen candy.
    advanceTo(failed + 1.95);
    EXPECT_EQ(runningLayer<Phase8>(), kitchen);
    advanceTo(failed + 2.0 + Phase8::kStepFadeSeconds + 0.1);
    Phase8* again = runningLayer<Phase8>();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, kitchen);
    auto* fresh = dynamic_cast<KitchenFridge*>(again->step());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->coolingBar()->getPercentage(), 0);
    EXPECT_FALSE(fresh->trayInside());
    // The restart resets bar and tray, but the moulds keep their colour because the flavour global
    // is left as it was.
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(fresh->mould(k)->getColor(), flavourColour(kBanana));
}

// ---- autoplay -------------------------------------------------------------------------------------

TEST_F(KitchenMouldsAndFridgeTest, TheAutoplayLaysPoursAndCoolsIntoStep5AfterOneFridgeLeftTooLong) {
    // Runs with and without deliberate mistakes and expects the same course both times, so the
    // fridge left too long belongs to the autoplay itself.
    for (bool mistakes : {false, true}) {
        SCOPED_TRACE(mistakes);
        driver.sounds().clear();
        Phs8_View_Counter = 3;
        Phs8_Which_Fruit_Flavor = kBanana;
        show<Phase8>(Phase8::createScene());
        testing::DriverHands hands(driver, mistakes, 7);
        std::vector<int> steps{3};
        Phase8* seen = runningLayer<Phase8>();
        // Ends at step 5 or after 120 s of driver time; a stuck autoplay then fails on the list of
        // steps.
        for (double end = driver.time() + 120; driver.time() < end && steps.back() != 5;) {
            driver.advance(0.25);
            Phase8* now = runningLayer<Phase8>();
            // A new showing is recognised by its layer's address, not its step number, because
            // step 4 follows step 4 after the failure.
            if (now && now != seen) {
                seen = now;
                steps.push_back(now->kitchenStep());
            }
            // Moves are made only when a child could make them too: touches on and no scene change
            // under way.
            if (now && deliveryEnabled() && !driver.director().isInTransition())
                now->autoplayMove(hands);
        }
        EXPECT_EQ(steps, (std::vector<int>{3, 4, 4, 5}));
        EXPECT_EQ(timesPlayed(kTooLate), 1);
        EXPECT_EQ(timesPlayed("Now put the liquid.mp3"), 1);
    }
}

} // namespace
} // namespace game
