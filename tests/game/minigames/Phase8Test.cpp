/*
 * Plays the kitchen of Phase8 with scripted touches on simulated time and checks what a child
 * would see and hear. A scene reads its step and flavour from globals, so the fixture sets those
 * first, builds the scene, waits until touches are delivered and then hands over the step object.
 * The helpers for step 1 build on each other in the order the mixing demands: pour, choose a
 * flavour, add the cups, take the spoon. Finishing a step changes Phs8_View_Counter and then
 * replaces the scene, so tests that cross a step fetch the running layer again. The last test lets
 * the autoplay do the same work up to step 3.
 */
#include "game/minigames/Phase8.h"

#include "game/common/SceneHelpers.h"
#include "game/minigames/CharacterPopup.h"
#include "game/minigames/KitchenCandy.h"
#include "game/minigames/KitchenMixing.h"
#include "game/minigames/KitchenStove.h"

#include "game/common/SceneDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

namespace game {
namespace {

using testing::kFrame;
using testing::ScenePack;

// The kitchen on the real pack: the hit tests need the pictures' own sizes.
class Phase8Test : public ::testing::Test, public testing::SceneDriver {
  protected:
    Phase8Test() : SceneDriver(ScenePack::Default) {}

    // Kitchen step `step` with `flavour`, ready for touches (step 1: its popup skipped and gone).
    Phase8* showStep(int step, int flavour = 1) {
        // Both globals are read while the scene is built, so they must be set before
        // createScene().
        Phs8_View_Counter = step;
        Phs8_Which_Fruit_Flavor = flavour;
        Phase8* kitchen = show<Phase8>(Phase8::createScene());
        // Touches are not delivered during a scene's first two seconds. The target is relative to
        // driver.time() because some tests show several scenes one after another on the same
        // clock.
        advanceTo(driver.time() + 2.1);
        if (step == 1) {
            tapOn(kitchen->taskPopup()->skipButton());
            // Two things have to end: the global flag and the popup object itself. The cap of 600
            // frames keeps a popup that never leaves from hanging the run; the test then fails at
            // a later check instead.
            for (int frame = 0; frame < 600 && (Is_Char_Popup || kitchen->taskPopup()); ++frame)
                driver.step();
        }
        return kitchen;
    }
    // Null when the running scene is at another step. The autoplay test relies on this to tell
    // which step it is in.
    static KitchenMixing* mixing(Phase8* kitchen) { return dynamic_cast<KitchenMixing*>(kitchen->step()); }
    static KitchenStove* stove(Phase8* kitchen) { return dynamic_cast<KitchenStove*>(kitchen->step()); }

    // True once the tool can really be taken. Opacity alone proves nothing, because the flavour
    // button is fully opaque while it still waits below the screen, so the icon must also stand
    // exactly in its slot and touches must be delivered. Returns false when the limit runs out.
    bool waitUntilDue(KitchenMixing* step, int tool) {
        eng::Sprite* icon = step->toolIcon(tool);
        return waitFor(
            [&] {
                return icon->isVisible() && icon->getOpacity() == 255 &&
                       icon->getPosition() == KitchenMixing::slot(tool) &&
                       driver.director().isEventDeliveryEnabled();
            },
            8);
    }
    // Drags a tool from its slot into the plate.
    void pour(Phase8* kitchen, int tool) {
        KitchenMixing* step = mixing(kitchen);
        // A failed ASSERT leaves just this helper, not the calling test, and it compiles only in a
        // function that returns void. That is why the helpers that assert return nothing.
        ASSERT_TRUE(waitUntilDue(step, tool)) << "tool " << tool;
        // The slot's icon is what the finger grabs; the piece that then follows the finger is a
        // different sprite, draggedTool().
        dragNodeTo(step->toolIcon(tool), kitchen, step->plate()->getPosition());
        driver.step();
    }
    void chooseFlavour(Phase8* kitchen, int flavour) {
        KitchenMixing* step = mixing(kitchen);
        ASSERT_TRUE(waitUntilDue(step, KitchenMixing::kFlavourButton));
        tapOn(step->toolIcon(KitchenMixing::kFlavourButton));
        // The popup moves in by running actions. Waiting until none are left means the choice's
        // centre is taken from a popup at rest, so the tap lands on it.
        ASSERT_TRUE(waitFor([&] { return step->flavourPopup()->getNumberOfRunningActions() == 0; }, 2));
        ASSERT_TRUE(step->isPopupOpen());
        tapOn(step->flavourChoice(flavour));
    }
    // Everything poured, the mixing spoon come in and taken by the finger (still down).
    void takeTheMixingSpoon(Phase8* kitchen, int flavour = 1) {
        // The order matters: a tool becomes due after the one before it was poured, so another
        // order would make waitUntilDue() inside pour() run out of time.
        for (int tool : {KitchenMixing::kJug, KitchenMixing::kSyrup, KitchenMixing::kSugarSpoon})
            pour(kitchen, tool);
        chooseFlavour(kitchen, flavour);
        for (int cup = KitchenMixing::kFirstCup; cup <= KitchenMixing::kLastCup; ++cup)
            pour(kitchen, cup);
        // The spoon comes in and the voice asks for stirring.
        ASSERT_TRUE(
            waitFor([&] { return timesPlayed("Mix it properly with the help of spoon.mp3") > 0; }, 5));
        KitchenMixing* step = mixing(kitchen);
        // The finger goes down and is not lifted here. Stirring consists of the touch moves that
        // follow, and the caller has to send the touchUp itself.
        driver.touchDown(centreOf(step->mixingSpoon()));
        driver.step();
        ASSERT_EQ(step->selectedTool(), KitchenMixing::kMixingSpoon);
    }
    // The kitchen's praise voices heard so far.
    int praiseVoicesPlayed() {
        // Sums all seven voices so that a test need not know which one was picked: it takes the
        // sum before and after an action and expects a difference of one.
        int played = 0;
        for (const char* voice : {"awesome.mp3", "good job.mp3", "you doing great.mp3", "welldone.mp3",
                                  "excellent.mp3", "great.mp3", "perfect.mp3"})
            played += timesPlayed(voice);
        return played;
    }
    // One stirring event at a point of the layer.
    void stirAt(Phase8* kitchen, eng::Vec2 point) { driver.touchMove(onScreen(kitchen, point)); }

    // The bowl on the stove and the stove switched on.
    void switchOn(Phase8* kitchen) {
        KitchenStove* step = stove(kitchen);
        dragNodeTo(step->bowl(), kitchen, step->stoveTop()->getPosition());
        // The knob ignores taps until the bowl is on the stove, so the drop comes first and gets
        // 0.3 s to settle before the tap.
        driver.advance(0.3);
        tapOn(step->knob());
        driver.step();
    }
};

// ---- the frame -------------------------------------------------------------------------------------

TEST_F(Phase8Test, OnlyStepOneHasTheTaskPopupAndEveryStepWaitsTwoSecondsForTouches) {
    struct Case {
        int step;
        const char* background;
    };
    // Steps 3 and 4 share one picture, and 1, 5 and 6 share another, so the background alone
    // cannot identify a step. The loop therefore checks kitchenStep() as well.
    const Case cases[] = {{1, "Phs8_Step1_Bg.png"}, {2, "Phs8_Step2_Bg.png"}, {3, "Phs8_Step3_Bg.png"},
                          {4, "Phs8_Step3_Bg.png"}, {5, "Phs8_Step1_Bg.png"}, {6, "Phs8_Step1_Bg.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        Phs8_View_Counter = c.step;
        Phase8* kitchen = show<Phase8>(Phase8::createScene());
        ASSERT_NE(kitchen, nullptr);
        EXPECT_EQ(Which_Level, 7);
        EXPECT_EQ(kitchen->kitchenStep(), c.step);
        EXPECT_EQ(kitchen->background()->getFileName(), c.background);
        EXPECT_EQ(kitchen->taskPopup() != nullptr, c.step == 1);
        EXPECT_EQ(kitchen->levelButton()->isVisible(), c.step != 1);
        EXPECT_FALSE(deliveryEnabled());
        // The two advances bracket the two seconds: touches are still off at 1.9 s and on at 2.1
        // s.
        advanceTo(driver.time() + 1.9);
        EXPECT_FALSE(deliveryEnabled());
        advanceTo(driver.time() + 0.2);
        EXPECT_TRUE(deliveryEnabled());
    }
}

TEST_F(Phase8Test, AFingerSlidingOverTheTaskPopupLeavesTheLevelButtonHidden) {
    // No step is set here; the assertion on Is_Char_Popup below is what proves that the scene
    // opened with its popup.
    Phase8* kitchen = show<Phase8>(Phase8::createScene());
    advanceTo(2.1);
    ASSERT_TRUE(Is_Char_Popup);
    // Elsewhere a drag hides the level button and the release shows it again. With the popup up,
    // the release must not bring the button out early.
    driver.touchDown(onScreen(kitchen, design(300, 600)));
    driver.touchMove(onScreen(kitchen, design(320, 600)));
    driver.touchUp(onScreen(kitchen, design(320, 600)));
    EXPECT_FALSE(kitchen->levelButton()->isVisible());
}

// ---- step 1 ----------------------------------------------------------------------------------------

TEST_F(Phase8Test, ToolsNotYetDueAndTheFlavourButtonBelowTheScreenIgnoreTaps) {
    Phase8* kitchen = showStep(1);
    KitchenMixing* step = mixing(kitchen);
    ASSERT_TRUE(waitUntilDue(step, KitchenMixing::kJug));
    // Cleared after the wait, so the counts below cover nothing but the taps of this test.
    driver.sounds().clear();

    tapOn(step->toolIcon(KitchenMixing::kSyrup));
    tapOn(step->toolIcon(KitchenMixing::kSugarSpoon));
    tapOn(step->toolIcon(KitchenMixing::kFlavourButton)); // still below the screen, fully opaque
    // Long enough for a wrongly accepted tap to show itself by a sound, a selected tool or a popup
    // on its way in.
    driver.advance(0.6);
    EXPECT_EQ(step->selectedTool(), 0);
    EXPECT_EQ(timesPlayed("Tap Button.mp3"), 0);
    EXPECT_FALSE(step->isPopupOpen());
    EXPECT_EQ(step->flavourPopup()->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(step->toolIcon(KitchenMixing::kSyrup)->isVisible());

    // Picking up swaps sprites: the icon in the slot disappears while the dragged tool takes its
    // place under the finger.
    driver.touchDown(centreOf(step->toolIcon(KitchenMixing::kJug)));
    driver.step();
    EXPECT_EQ(step->selectedTool(), KitchenMixing::kJug);
    EXPECT_EQ(timesPlayed("Tap Button.mp3"), 1);
    EXPECT_FALSE(step->toolIcon(KitchenMixing::kJug)->isVisible());
    driver.touchMove(onScreen(kitchen, design(300, 500)));
    EXPECT_FALSE(kitchen->levelButton()->isVisible()) << "hidden while a tool is dragged";
    driver.touchUp(onScreen(kitchen, design(300, 500)));
}

TEST_F(Phase8Test, ADropOutsideThePlateFliesBackAndRestartsTheHint) {
    Phase8* kitchen = showStep(1);
    KitchenMixing* step = mixing(kitchen);
    ASSERT_TRUE(waitUntilDue(step, KitchenMixing::kJug));
    // The dragged sprite is separate from the icon. After a miss it flies back to its parking
    // point, and the icon stays hidden until it has arrived; otherwise the jug would be seen
    // twice.
    eng::Sprite* jug = step->draggedTool(KitchenMixing::kJug);
    dragNodeTo(step->toolIcon(KitchenMixing::kJug), kitchen, design(650, 900));
    EXPECT_EQ(step->selectedTool(), 0);
    EXPECT_TRUE(kitchen->levelButton()->isVisible());
    EXPECT_FALSE(step->toolIcon(KitchenMixing::kJug)->isVisible());
    EXPECT_GT(kitchen->hintLayer()->hand()->getNumberOfRunningActions(), 0u);
    driver.advance(0.25);
    EXPECT_EQ(jug->getPosition(), KitchenMixing::parkingPoint());
    EXPECT_EQ(jug->getRotation(), 0);
    EXPECT_TRUE(step->toolIcon(KitchenMixing::kJug)->isVisible());
    EXPECT_EQ(step->water()->getOpacity(), 0) << "nothing poured";
    EXPECT_EQ(timesPlayed("water pour.mp3"), 0);

    // pour() waits for the icon to be due again, so this also shows that a miss leaves the tool
    // fully usable.
    pour(kitchen, KitchenMixing::kJug);
    driver.advance(0.6);
    EXPECT_EQ(timesPlayed("water pour.mp3"), 1) << "the returned jug pours afterwards";
}

TEST_F(Phase8Test, EachPourFillsThePlateAndMakesTheNextToolDue) {
    Phase8* kitchen = showStep(1);
    KitchenMixing* step = mixing(kitchen);
    struct Pour {
        int tool;
        eng::Sprite* contents; // what fades in on the plate
        const char* sound;
        const char* nextVoice;
        double voiceAfter; // seconds after the drop
        int nextTool;
    };
    // Each row's nextTool is the tool of the following row, so the rows have to stay in this
    // order.
    const Pour pours[] = {
        {KitchenMixing::kJug, step->water(), "water pour.mp3", "Add some syrup too.mp3", 3.0,
         KitchenMixing::kSyrup},
        {KitchenMixing::kSyrup, step->syrupLiquid(), "syrup pour.mp3", "And a spoon of sugar too.mp3", 3.1,
         KitchenMixing::kSugarSpoon},
        {KitchenMixing::kSugarSpoon, step->sugar(), "Sugar pour.mp3", "Add you favourite flavour.mp3", 2.5,
         KitchenMixing::kFlavourButton},
    };
    for (const Pour& p : pours) {
        SCOPED_TRACE(p.sound);
        ASSERT_TRUE(waitUntilDue(step, p.tool));
        // Compares two truths. For the jug the next tool is the syrup, the right side is false,
        // and the syrup must not be opaque yet. For the sugar the next is the flavour button,
        // which is opaque from the start though off the screen, so 255 is expected.
        EXPECT_EQ(step->toolIcon(p.nextTool)->getOpacity() == 255,
                  p.nextTool == KitchenMixing::kFlavourButton);
        int praised = praiseVoicesPlayed();
        pour(kitchen, p.tool);
        // pour() runs one more frame after the drop, so this time is one frame late; the check of
        // the voice subtracts kFrame to make up for it.
        double dropped = driver.time();
        // Just past the latest voice in the table, which starts 3.1 s after its drop.
        driver.advance(3.2);
        EXPECT_EQ(p.contents->getOpacity(), 255);
        EXPECT_GE(timesPlayed(p.sound), 1);
        EXPECT_AT(lastStart(p.nextVoice), dropped + p.voiceAfter - kFrame);
        EXPECT_EQ(praiseVoicesPlayed(), praised + 1);
        EXPECT_FALSE(step->toolIcon(p.tool)->isVisible()) << "a poured tool stays gone";
        EXPECT_EQ(step->toolIcon(p.nextTool)->getOpacity(), 255);
    }
    EXPECT_EQ(step->water()->getScaleX(), AverageScale());
    EXPECT_TRUE(waitUntilDue(step, KitchenMixing::kFlavourButton)) << "the flavour button comes up";
}

TEST_F(Phase8Test, EveryStreamFallsIntoThePlateAndNotPastIt) {
    // The jug, the bottle and the spoon rise while they pour and their streams rise with them: a drop
    // never falls below where its stream began, and where the stream ends at the top of the pour is on
    // the plate.
    Phase8* kitchen = showStep(1);
    KitchenMixing* step = mixing(kitchen);
    eng::Rect plate = step->plate()->getBoundingBox();
    for (int tool : {KitchenMixing::kJug, KitchenMixing::kSyrup, KitchenMixing::kSugarSpoon}) {
        SCOPED_TRACE(tool);
        eng::ParticleSystem* stream = step->pourStreamOf(tool);
        ASSERT_FALSE(stream->isEmpty()) << "the pack's stream is loaded";
        pour(kitchen, tool);
        bool began = false;
        // The huge start value lets the first drop seen replace it. This minimum runs over the
        // whole pour, while `end` below starts anew in each frame.
        float startY = 0, lowest = 1e9f;
        eng::Vec2 end; // the lowest drop of the stream's last frame
        for (double until = driver.time() + 3; driver.time() < until; driver.step()) {
            // Frames without an active stream or without drops are skipped, so `end` keeps the
            // value of the last frame in which the stream still ran.
            if (!stream->isActive() || stream->getParticleCount() == 0)
                continue;
            if (!began)
                startY = stream->getPositionY();
            began = true;
            end = {0, 1e9f};
            for (eng::Vec2 drop : stream->particlePositions()) {
                // Drops are given in the stream's own space, which moves with the rising tool.
                // They are converted through world space into the space of the plate's parent,
                // where the plate's bounding box is measured.
                eng::Vec2 at =
                    step->plate()->getParent()->convertToNodeSpace(stream->convertToWorldSpace(drop));
                lowest = std::min(lowest, at.y);
                EXPECT_TRUE(at.x >= plate.minX() && at.x <= plate.maxX()) << at.x;
                if (at.y < end.y)
                    end = at;
            }
        }
        ASSERT_TRUE(began) << "the stream ran";
        EXPECT_GE(lowest, startY - 4)
            << "a drop fell below where the stream began (by more than a frame's fall)";
        EXPECT_TRUE(plate.containsPoint(end)) << end.x << ", " << end.y;
        // Jug, syrup and sugar spoon are numbered in a row, so tool + 1 is the next one; after the
        // sugar comes the flavour button. Waiting here also keeps one pour from running into the
        // next.
        ASSERT_TRUE(waitUntilDue(step, tool == KitchenMixing::kSugarSpoon ? KitchenMixing::kFlavourButton
                                                                          : tool + 1));
    }
}

TEST_F(Phase8Test, AChosenFlavourTintsTheCupsAndSpeaksItsNameExceptForLime) {
    struct Case {
        int flavour;
        const char* voice; // null: none
    };
    const Case cases[] = {{2, nullptr}, {4, "Oh! Thats the banana flavour.mp3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("flavour " + std::to_string(c.flavour));
        // Both cases begin at step 1, so the globals the first one changed must be put back.
        testing::resetProcessForScenes();
        driver.sounds().clear();
        // The step opens with flavour 1, which is in neither case, so the cups' pictures and the
        // global can match just through the choice made below.
        Phase8* kitchen = showStep(1);
        KitchenMixing* step = mixing(kitchen);
        for (int tool : {KitchenMixing::kJug, KitchenMixing::kSyrup, KitchenMixing::kSugarSpoon})
            pour(kitchen, tool);
        driver.advance(3.0); // the sugar's voice is done
        int praised = praiseVoicesPlayed();
        // Remembers where the list of sound events stands, so that later events can be counted
        // from this point.
        int voicesBefore = static_cast<int>(driver.sounds().events().size());
        chooseFlavour(kitchen, c.flavour);
        double chosen = driver.time();
        EXPECT_EQ(Phs8_Which_Fruit_Flavor, c.flavour);
        EXPECT_EQ(praiseVoicesPlayed(), praised + 1);
        EXPECT_FALSE(step->toolIcon(KitchenMixing::kFlavourButton)->isVisible());
        for (int cup = KitchenMixing::kFirstCup; cup <= KitchenMixing::kLastCup; ++cup)
            EXPECT_EQ(step->draggedTool(cup)->getFileName(),
                      "Phs8_Fruit_Flavor_Popup_Item" + std::to_string(c.flavour) + ".png");
        driver.advance(1.5);
        EXPECT_FALSE(step->isPopupOpen());
        if (c.voice) {
            EXPECT_AT(lastStart(c.voice), chosen + 1.2 - kFrame);
        } else {
            // A voice that is not played cannot be looked up by name, so all effects since the
            // choice are counted. The 1.5 s already passed exceed the 1.2 s after which another
            // flavour speaks, so a voice would be included.
            int effects = 0;
            for (size_t i = voicesBefore; i < driver.sounds().events().size(); ++i)
                effects += driver.sounds().events()[i].kind == eng::SoundEvent::Kind::PlayEffect;
            EXPECT_EQ(effects, 3) << "the button's tap, the choice's tap and the praise; no flavour voice";
        }
        EXPECT_TRUE(waitUntilDue(step, KitchenMixing::kFirstCup)) << "the cups come up";
    }
}

TEST_F(Phase8Test, StirringTurnsTheMixtureOnTheFiftyFirstEventAndFinishesOnTheHundredAndTwentySeventh) {
    Phase8* kitchen = showStep(1);
    takeTheMixingSpoon(kitchen, 5);
    KitchenMixing* step = mixing(kitchen);
    const eng::Color3B white{255, 255, 255};
    eng::Vec2 plate = step->plate()->getPosition();

    // Left of the plate's middle − 80 nothing stirs.
    stirAt(kitchen, plate + eng::Vec2(-81, 0));
    EXPECT_EQ(step->mixture()->getOpacity(), 0);
    EXPECT_EQ(step->water()->getRotation(), 0);
    EXPECT_EQ(timesPlayed("liquid mixing.mp3"), 0);

    // One unit inside the limit, and the point never changes: progress comes from the number of
    // move events, not from the distance stirred.
    eng::Vec2 inside = plate + eng::Vec2(-79, 0);
    for (int event = 1; event <= 50; ++event)
        stirAt(kitchen, inside);
    // The values fit a change of 5 per event: the water's opacity goes from 255 to 255 - 50 * 5 =
    // 5, and the mixture turns 50 * 5 = 250 degrees. The earlier event at -81 counted for nothing.
    EXPECT_EQ(step->water()->getOpacity(), 5);
    EXPECT_EQ(step->syrupLiquid()->getOpacity(), 0);
    EXPECT_EQ(step->sugar()->getOpacity(), 0);
    EXPECT_EQ(step->mixture()->getColor(), white);
    EXPECT_FLOAT_EQ(step->mixture()->getRotation(), 250);
    stirAt(kitchen, inside);
    EXPECT_EQ(step->mixture()->getColor(), flavourColour(5));
    EXPECT_EQ(timesPlayed("liquid mixing.mp3"), 1) << "at most once per 2.4 s";

    for (int event = 52; event <= 126; ++event)
        stirAt(kitchen, inside);
    // The mixture gains 2 per event: 126 * 2 = 252, one event short of the end.
    EXPECT_EQ(step->mixture()->getOpacity(), 252);
    EXPECT_FALSE(step->isMixed());
    EXPECT_EQ(Phs8_View_Counter, 1);
    int praised = praiseVoicesPlayed();
    stirAt(kitchen, inside);
    EXPECT_TRUE(step->isMixed());
    EXPECT_EQ(step->selectedTool(), 0);
    EXPECT_EQ(praiseVoicesPlayed(), praised + 1);
    // The counter changes at once, but the next scene comes about 1.5 s later. Touches are off in
    // between, so nothing can stir a finished mixture.
    EXPECT_EQ(Phs8_View_Counter, 2);
    EXPECT_FALSE(deliveryEnabled());
    std::vector<std::string> active = activeEffects();
    EXPECT_EQ(std::count(active.begin(), active.end(), "liquid mixing.mp3"), 0) << "the mixing sound stops";
    // Lifts the finger that takeTheMixingSpoon() left down, after the step has already let go of
    // the spoon.
    driver.touchUp(onScreen(kitchen, inside));

    driver.advance(1.4);
    EXPECT_EQ(runningLayer<Phase8>(), kitchen);
    driver.advance(0.2);
    Phase8* next = runningLayer<Phase8>();
    ASSERT_NE(next, kitchen);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->kitchenStep(), 2);
    EXPECT_EQ(next->taskPopup(), nullptr);
    EXPECT_TRUE(next->levelButton()->isVisible());
    // The step was opened with flavour 1, so colour 5 shows that the child's choice was carried
    // into the new scene through the global.
    EXPECT_EQ(stove(next)->bowlMixture()->getColor(), flavourColour(5));
}

// ---- step 2 ----------------------------------------------------------------------------------------

TEST_F(Phase8Test, TheKnobWaitsForTheBowlAndTheBowlDroppedBesideTheStoveGoesHome) {
    Phase8* kitchen = showStep(2);
    KitchenStove* step = stove(kitchen);
    EXPECT_AT(lastStart("Put it on the stove.mp3"), 1.0);

    tapOn(step->knob());
    driver.advance(0.3);
    EXPECT_EQ(timesPlayed("stove on off.mp3"), 0);
    EXPECT_FALSE(step->isStoveOn());
    EXPECT_FALSE(step->isTimerRunning());

    // A point away from the stove: the bowl flies home within 0.25 s and the hint hand starts
    // again, as after a missed pour.
    dragNodeTo(step->bowl(), kitchen, design(150, 850));
    EXPECT_FALSE(step->isOnTheStove());
    driver.advance(0.25);
    EXPECT_EQ(step->bowl()->getPosition(), KitchenStove::bowlHome());
    EXPECT_GT(kitchen->hintLayer()->hand()->getNumberOfRunningActions(), 0u);

    dragNodeTo(step->bowl(), kitchen, step->stoveTop()->getPosition());
    EXPECT_TRUE(step->isOnTheStove());
    double dropped = driver.time();
    driver.advance(0.3);
    // The bowl rests at a fixed point of its own, not where the finger let go.
    EXPECT_EQ(step->bowl()->getPosition(), design(352, 549));
    EXPECT_AT(lastStart("Tap on the ON button.mp3"), dropped + 0.2 - kFrame);
    EXPECT_TRUE(step->bowlShadow()->isVisible());
    dragNodeTo(step->bowl(), kitchen, design(150, 850));
    EXPECT_EQ(step->bowl()->getPosition(), design(352, 549)) << "a bowl on the stove stays there";
}

TEST_F(Phase8Test, TheStoveCanBeSwitchedOffOnlyAfterTheHalfWayReminderAndThenOpensTheMoulds) {
    Phase8* kitchen = showStep(2);
    KitchenStove* step = stove(kitchen);
    switchOn(kitchen);
    ASSERT_TRUE(step->isStoveOn());
    EXPECT_EQ(timesPlayed("stove on off.mp3"), 1);
    EXPECT_EQ(timesPlayed("Gas stove sound.mp3"), 1);
    EXPECT_TRUE(step->isTimerRunning());
    EXPECT_TRUE(step->smoke()->isActive());
    driver.advance(1.1);
    EXPECT_EQ(step->flame()->getOpacity(), 255);

    // The knob is locked by an action running on it, so a second tap straight after the first must
    // neither switch the stove off nor make a sound.
    tapOn(step->knob());
    driver.advance(0.2);
    EXPECT_TRUE(step->isStoveOn()) << "locked right after switching on";
    EXPECT_EQ(timesPlayed("stove on off.mp3"), 1);

    ASSERT_TRUE(waitFor([&] { return timesPlayed("Tap on the Off button.mp3") > 0; }, 4));
    // The timer gains about 0.3 % per frame, so the first value past the half is 167 * 0.3 = 50.1.
    // The upper bound proves that the reminder comes in that very frame.
    EXPECT_GE(step->timer()->getPercentage(), 50);
    EXPECT_LT(step->timer()->getPercentage(), 50.3f);
    EXPECT_EQ(step->reminderSparkle()->getTag(), KitchenStove::kRemindedTag);
    EXPECT_TRUE(step->reminderSparkle()->isActive());
    EXPECT_EQ(step->knob()->getNumberOfRunningActions(), 0u) << "the reminder ends the lock";
    EXPECT_FALSE(step->burningFire()->isActive());

    // Stops the clock at 266 * 0.3 = 79.8 %, the last frame below 80; the next frame gives 80.1 %
    // and the fire.
    ASSERT_TRUE(waitFor([&] { return step->timer()->getPercentage() >= 79.6f; }, 2));
    EXPECT_LT(step->timer()->getPercentage(), 80);
    EXPECT_FALSE(step->burningFire()->isActive()) << "not yet at 79.8 %";
    ASSERT_TRUE(waitFor([&] { return step->timer()->getPercentage() >= 80; }, 1));
    EXPECT_TRUE(step->burningFire()->isActive()) << "burning from 80 %";

    tapOn(step->knob());
    EXPECT_FALSE(step->isStoveOn());
    EXPECT_FALSE(step->isTimerRunning());
    EXPECT_FALSE(step->burningFire()->isActive());
    EXPECT_FALSE(step->smoke()->isActive());
    // One sound for on and one for off; the tap during the lock added none.
    EXPECT_EQ(timesPlayed("stove on off.mp3"), 2);
    std::vector<std::string> active = activeEffects();
    EXPECT_EQ(std::count(active.begin(), active.end(), "Gas stove sound.mp3"), 0);
    EXPECT_EQ(Phs8_View_Counter, 3);
    EXPECT_FALSE(deliveryEnabled());
    double off = driver.time();
    advanceTo(off + 1.0 + kFrame);
    Phase8* next = runningLayer<Phase8>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->kitchenStep(), 3);
    EXPECT_EQ(next->taskPopup(), nullptr);
    EXPECT_EQ(timesPlayed("oh you newed to try again.mp3"), 0);
}

// Guided play: the steps that begin in silence say what to do after 1.0 s and again after 15 s alone;
// decorating also points the hand at its first category button until a touch.
TEST_F(Phase8Test, InGuidedPlayTheSilentStepsSayWhatToDoAndRemindTheChildLeftAlone) {
    const struct {
        int step;
        const char* line;
    } cases[] = {
        {3, "Put the sticks on the tray.mp3"}, {5, "Paint the candy.mp3"}, {6, "Give the candy a face.mp3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        Guided_Play = true;
        driver.sounds().clear();
        // Taken before showStep(), which itself uses up 2.1 s, while the line is spoken 1.0 s
        // after the scene begins.
        const double start = driver.time();
        Phase8* kitchen = showStep(c.step);
        EXPECT_AT(lastStart(c.line), start + 1.0);
        // 14.9 s and 15.2 s bracket the reminder. showStep() touches the screen just for step 1,
        // so these steps count as left alone from their start.
        advanceTo(start + 14.9);
        EXPECT_EQ(timesPlayed(c.line), 1);
        advanceTo(start + 15.2);
        EXPECT_EQ(timesPlayed(c.line), 2) << "the idle reminder";
        if (c.step == 6) {
            eng::Sprite* hand = kitchen->hintLayer()->hand();
            EXPECT_GT(hand->getNumberOfRunningActions(), 0u);
            // The button's centre is a window point and the hand's position is not, so the centre
            // is converted into the kitchen's space before the two are compared.
            EXPECT_LT(hand->getPosition().distance(kitchen->convertToNodeSpace(
                          centreOf(dynamic_cast<KitchenDecoration*>(kitchen->step())->categoryButton(1)))),
                      100);
            driver.touchDown({700, 300});
            driver.touchUp({700, 300});
            driver.step();
            EXPECT_EQ(hand->getOpacity(), 0) << "a touch takes the hand away";
        }
    }
    // Guided_Play is a global that outlives the scene. With it off, the 2.1 s inside showStep()
    // already pass the moment at which the line would be heard.
    Guided_Play = false;
    driver.sounds().clear();
    showStep(3);
    EXPECT_EQ(timesPlayed("Put the sticks on the tray.mp3"), 0) << "off, the step begins as it did";
}

// After the half-way reminder the child has until 98 %: 2.7 s, and twice that in guided play.
TEST_F(Phase8Test, GuidedPlayGivesTheSlowerChildTwiceTheTimeToSwitchTheStoveOff) {
    const struct {
        bool guided;
        // In frames: at 0.3 % per frame the timer passes 50 % in frame 167 (50.1) and 98 % in
        // frame 327 (98.1). Guided play halves the speed, so both counts double to 334 and 654.
        double toReminder, toTooLate;
    } cases[] = {{false, 167 * kFrame, 327 * kFrame}, {true, 334 * kFrame, 654 * kFrame}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.guided);
        Guided_Play = c.guided;
        driver.sounds().clear();
        Phase8* kitchen = showStep(2);
        switchOn(kitchen);
        const double on = driver.time();
        ASSERT_TRUE(waitFor([&] { return timesPlayed("Tap on the Off button.mp3") > 0; }, 8));
        EXPECT_NEAR(driver.time() - on, c.toReminder, 0.1);
        ASSERT_TRUE(waitFor([&] { return timesPlayed("Stove Timer.mp3") > 0; }, 8));
        EXPECT_NEAR(driver.time() - on, c.toTooLate, 0.1);
    }
}

TEST_F(Phase8Test, AStoveLeftOnTillNinetyEightPercentStartsTheStoveAgainWithTheBowlAtHome) {
    // Flavour 3 instead of the default 1, so the colour check at the end can tell a kept flavour
    // from a reset one.
    Phase8* kitchen = showStep(2, 3);
    KitchenStove* step = stove(kitchen);
    switchOn(kitchen);
    ASSERT_TRUE(waitFor([&] { return timesPlayed("Stove Timer.mp3") > 0; }, 7));
    EXPECT_GE(step->timer()->getPercentage(), 98);
    EXPECT_EQ(timesPlayed("oh you newed to try again.mp3"), 1);
    EXPECT_FALSE(step->isTimerRunning());
    EXPECT_FALSE(step->burningFire()->isActive());
    std::vector<std::string> active = activeEffects();
    EXPECT_EQ(std::count(active.begin(), active.end(), "Gas stove sound.mp3"), 0);
    // The counter stays at 2, which is why the scene built next is the stove again and not the
    // moulds.
    EXPECT_EQ(Phs8_View_Counter, 2);
    EXPECT_FALSE(deliveryEnabled());
    // Touches are already off while the failed scene waits to be replaced, so the count stays at
    // the single sound of switching on.
    tapOn(step->knob());
    EXPECT_EQ(timesPlayed("stove on off.mp3"), 1) << "no touch reaches the stove that failed";

    driver.advance(1.1);
    Phase8* again = runningLayer<Phase8>();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, kitchen);
    KitchenStove* fresh = stove(again);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->bowl()->getPosition(), KitchenStove::bowlHome());
    EXPECT_FALSE(fresh->isOnTheStove());
    EXPECT_FALSE(fresh->isStoveOn());
    EXPECT_EQ(fresh->timer()->getPercentage(), 0);
    EXPECT_EQ(fresh->bowlMixture()->getColor(), flavourColour(3)) << "the same flavour";
    EXPECT_EQ(again->taskPopup(), nullptr);
}

// ---- autoplay --------------------------------------------------------------------------------------

// The station opens the kitchen with its popup; the autoplay mixes, lets the stove run too long once,
// does it again in time and reaches the moulds. On the way it saves frames of the tools, a pour, the
// flavour popup, the stirring and the stove with its timer, under <build>/screens/.
TEST_F(Phase8Test, TheAutoplayMixesCooksOnceTooLongAndReachesTheMoulds) {
    std::filesystem::path screens = std::filesystem::path(LV_SOURCE_DIR) / "build" / "screens";
    std::filesystem::create_directories(screens);
    testing::DriverHands hands(driver);
    show<Phase8>(Phase8::createScene());
    ASSERT_NE(runningLayer<Phase8>()->taskPopup(), nullptr);
    // Each frame is saved once, when its moment comes.
    std::set<std::string> saved;
    auto save = [&](const char* name, bool now) {
        // `now` is tested first, so a name enters the set no sooner than its moment; insert()
        // reports true the first time alone, which keeps later frames from overwriting the
        // picture.
        if (now && saved.insert(name).second) {
            EXPECT_TRUE(driver.captureFrame((screens / name).string())) << name;
        }
    };
    // The loop has no step of its own: advance() inside it moves the clock. 240 simulated seconds
    // are the limit for an autoplay that gets stuck.
    for (double until = driver.time() + 240; driver.time() < until;) {
        driver.advance(0.25);
        // Fetched anew in each round, because the scene is replaced after the mixing and again
        // after the failed stove; a kept pointer would outlive its layer.
        Phase8* kitchen = runningLayer<Phase8>();
        ASSERT_NE(kitchen, nullptr);
        if (kitchen->kitchenStep() == 3)
            break;
        if (KitchenMixing* step = mixing(kitchen)) {
            eng::Sprite* jug = step->toolIcon(KitchenMixing::kJug);
            save("kitchen_step1_tools.png",
                 !Is_Char_Popup && jug->isVisible() && jug->getPosition() == KitchenMixing::slot(1));
            eng::Sprite* pouring = step->draggedTool(KitchenMixing::kJug);
            // In the middle of the pour: the jug has left its parking point, the water is partly
            // faded in and the jug itself is still fully opaque.
            save("kitchen_step1_pouring.png", pouring->getPosition() != KitchenMixing::parkingPoint() &&
                                                  step->water()->getOpacity() > 60 &&
                                                  pouring->getOpacity() == 255);
            save("kitchen_step1_flavours.png",
                 step->isPopupOpen() && step->flavourPopup()->getNumberOfRunningActions() == 0);
            save("kitchen_step1_stirring.png", step->mixture()->getOpacity() > 150);
        }
        if (KitchenStove* step = stove(kitchen)) {
            float percent = step->timer()->getPercentage();
            save("kitchen_step2_stove_timer.png", percent > 55 && percent < 75);
            // Between the fire at 80 % and the failure at 98 %, so the picture shows the stove
            // burning.
            save("kitchen_step2_stove_burning.png", percent > 90);
        }
        // A move made while touches are off or the scenes are changing would be lost, so the
        // autoplay waits for the next round.
        if (deliveryEnabled() && !driver.director().isInTransition())
            kitchen->autoplayMove(hands);
    }
    ASSERT_NE(runningLayer<Phase8>(), nullptr);
    EXPECT_EQ(runningLayer<Phase8>()->kitchenStep(), 3);
    EXPECT_EQ(timesPlayed("Stove Timer.mp3"), 1) << "once too long, then in time";
    // At least one reminder for each of the two stove runs, the failed one and the one switched
    // off in time.
    EXPECT_GE(timesPlayed("Tap on the Off button.mp3"), 2);
    EXPECT_EQ(timesPlayed("Other button.mp3"), 0) << "the level button was never tapped";
    // Four pictures of the mixing and two of the stove; a smaller number means that one of the
    // conditions above was never met.
    EXPECT_EQ(saved.size(), 6u) << "every moment came";
}

} // namespace
} // namespace game
