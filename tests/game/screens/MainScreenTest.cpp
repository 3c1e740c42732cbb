/*
 * Drives the title screen on a simulated clock and checks what it shows, plays and tells the host.
 * A test builds the scene with showTitle, moves the clock with advanceTo, taps sprites, and then
 * reads the recorded sounds, host calls and opened addresses. Timing is pinned from both sides: a
 * check just before the moment shows that nothing has happened yet, and one just after shows that
 * it has. The switches and the came-from-the-board mark are globals, so a test that needs special
 * values sets them before it builds the scene.
 */
#include "game/screens/MainScreen.h"

#include "game/common/SceneHelpers.h"
#include "game/minigames/Phase1.h"
#include "game/platform/PrivacyPolicy.h"
#include "game/screens/SceneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace game {
namespace {

using eng::SoundEvent;

class MainScreenTest : public ::testing::Test, public testing::SceneTest {
  protected:
    // The URL opener is replaced before the scene exists, so a tap on the link lands in openedUrls
    // and no browser starts. The returned pointer belongs to the running scene and must not be
    // used once another scene has taken over.
    MainScreen* showTitle() {
        driver.engine().setUrlOpener([this](const std::string& url) {
            openedUrls.push_back(url);
            return true;
        });
        driver.runScene(MainScreen::createScene());
        driver.step();
        return runningLayer<MainScreen>();
    }

    // Counts over the recorded event list as it stands, so a clear() of the sounds beforehand also
    // resets this count.
    int countOf(SoundEvent::Kind kind) {
        const auto& events = driver.sounds().events();
        return static_cast<int>(std::count_if(events.begin(), events.end(),
                                              [kind](const SoundEvent& e) { return e.kind == kind; }));
    }

    // Filled by the opener in the order of the calls; returning true there tells the engine that
    // the address was opened.
    std::vector<std::string> openedUrls;
};

TEST_F(MainScreenTest, OneSecondAfterBuildingTheMusicStartsAndTheHostHearsOfTheTitle) {
    for (bool cameFromTheBoard : {false, true}) {
        SCOPED_TRACE(cameFromTheBoard ? "after the board" : "after the splash");
        // Both rounds share one fixture: calls left from the first would spoil the check of the
        // front entry in the second, and the clock runs on, which is why the times below count
        // from built.
        host.clear();
        isLevelScreen = cameFromTheBoard;
        double built = driver.time();
        showTitle();
        EXPECT_EQ(host.methods().front(), "sendScreen");
        EXPECT_EQ(host.calls().front().args, std::vector<std::string>{"Lollyvale : MainScreen"});

        advanceTo(built + 0.95);
        EXPECT_FALSE(host.wasAsked("showMore"));
        advanceTo(built + 1.05);
        std::vector<std::string> expected = {"sendScreen", "showMore"};
        // Coming from the board puts one more call in the middle: sendScreen, mainScreenTrue,
        // showMore. The comparison covers the order as well as the names.
        if (cameFromTheBoard)
            expected.insert(expected.begin() + 1, "mainScreenTrue");
        EXPECT_EQ(host.methods(), expected);
        EXPECT_FALSE(isLevelScreen);
        EXPECT_TRUE(driver.sounds().isBackgroundMusicPlaying());
        EXPECT_EQ(driver.sounds().musicFile(), "level screen.mp3");
        EXPECT_FLOAT_EQ(driver.sounds().getBackgroundMusicVolume(), 1.0f);
    }
}

TEST_F(MainScreenTest, SwitchesThatAreOffShowTheirOffPicturesAndKeepTheMusicSilent) {
    // Set before the scene is built, because the pictures are checked right after its first step.
    // The music is expected to run at volume 0 rather than not at all, which lets the switch bring
    // it back without a restart.
    music = 0;
    effects = 0;
    MainScreen* title = showTitle();
    EXPECT_EQ(title->soundSwitch()->getFileName(), "Setting_SoundOff.png");
    EXPECT_EQ(title->voiceSwitch()->getFileName(), "Setting_VocalOff.png");
    advanceTo(1.1);
    EXPECT_TRUE(driver.sounds().isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(driver.sounds().getBackgroundMusicVolume(), 0.0f);
}

TEST_F(MainScreenTest, PlayIgnoresTapsUntilItsEntranceHasEndedAndThenLeadsToTheOpeningRun) {
    MainScreen* title = showTitle();
    advanceTo(3.3);
    // Shows that the button is already large enough to be hit, so the ignored tap below is due to
    // the entrance and not to a tap that missed.
    ASSERT_GT(title->playButton()->getScale(), 0.5f) << "the button is on screen but still entering";
    tapOn(title->playButton());
    driver.step();
    EXPECT_EQ(driver.sounds().timesPlayed("play button.mp3"), 0);
    EXPECT_FALSE(driver.director().isSceneSwitchPending());
    EXPECT_TRUE(deliveryEnabled());

    advanceTo(3.5);
    tapOn(title->playButton());
    EXPECT_EQ(driver.sounds().timesPlayed("play button.mp3"), 1);
    EXPECT_TRUE(host.wasAsked("hideMore"));
    EXPECT_FALSE(deliveryEnabled()) << "nothing may be tapped while the title leaves";

    // A quarter of a second after the tap the opening run is already the running layer, while its
    // one-second fade is still configured on the director. Touch delivery, switched off by the
    // tap, must be back on by then.
    advanceTo(3.75);
    EXPECT_NE(runningLayer<Phase1>(), nullptr);
    EXPECT_EQ(driver.director().getTransition().kind, eng::TransitionKind::RoundFade);
    EXPECT_DOUBLE_EQ(driver.director().getTransition().duration, 1.0);
    EXPECT_TRUE(deliveryEnabled()) << "the opening run must take its home button and back key";
}

// With the board's part held back, the tap at 3.5 s is accepted but the title is still there at
// 5.0 s, with delivery off so that no second tap gets in. Once the part is in, the change must
// follow within half a second.
TEST_F(MainScreenTest, PlayWaitsForTheBoardsPartOfThePack) {
    auto pack = testing::PartedPack::install();
    MainScreen* title = showTitle();
    advanceTo(3.5);
    tapOn(title->playButton());
    advanceTo(5.0);
    EXPECT_NE(runningLayer<MainScreen>(), nullptr) << "the opening run opened before the board's part was in";
    EXPECT_FALSE(deliveryEnabled());
    ASSERT_FALSE(pack->asked.empty());
    EXPECT_EQ(pack->asked.back(), "board");

    pack->in = true;
    advanceTo(5.5);
    EXPECT_NE(runningLayer<Phase1>(), nullptr);
}

TEST_F(MainScreenTest, EachSwitchGoesOffAndOnAgainWithoutRestartingTheMusic) {
    struct Case {
        const char* name;
        // Pointers to members let one loop drive both switches: this getter finds the sprite,
        // value points at the global it flips, and volume reads the matching channel of the
        // recording audio.
        eng::Sprite* (MainScreen::*button)() const;
        int* value;
        const char* offPicture;
        const char* onPicture;
        float (eng::RecordingAudio::*volume)() const;
    };
    const Case cases[] = {
        {"sound", &MainScreen::soundSwitch, &music, "Setting_SoundOff.png", "Setting_SoundOn.png",
         &eng::RecordingAudio::getBackgroundMusicVolume},
        {"voice", &MainScreen::voiceSwitch, &effects, "Setting_VocalOff.png", "Setting_VocalOn.png",
         &eng::RecordingAudio::getEffectsVolume},
    };
    MainScreen* title = showTitle();
    advanceTo(4.0); // the switches have moved into their places
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Sprite* button = (title->*c.button)();
        eng::RecordingAudio& sounds = driver.sounds();

        tapOn(button);
        EXPECT_EQ(*c.value, 0);
        EXPECT_EQ(button->getFileName(), c.offPicture);
        EXPECT_FLOAT_EQ((sounds.*c.volume)(), 0.0f);
        tapOn(button); // still bouncing: ignored
        EXPECT_EQ(*c.value, 0);

        // Long enough for the bounce to end; a tap before that is dropped, as the check above
        // shows.
        driver.advance(0.3);
        tapOn(button);
        EXPECT_EQ(*c.value, 1);
        EXPECT_EQ(button->getFileName(), c.onPicture);
        EXPECT_FLOAT_EQ((sounds.*c.volume)(), 1.0f);
        driver.advance(0.3);
    }
    EXPECT_EQ(countOf(SoundEvent::Kind::PlayMusic), 1);
    EXPECT_EQ(countOf(SoundEvent::Kind::StopMusic), 0);
    EXPECT_TRUE(driver.sounds().isBackgroundMusicPlaying());
    // Three taps on each of two switches, of which the middle one is ignored, leave 2 x 2 = 4
    // clicks. The count is of plays started, so a volume of 0 does not lower it.
    EXPECT_EQ(driver.sounds().timesPlayed("Other button.mp3"), 4);
}

TEST_F(MainScreenTest, TheTitleIgnoresTapsWhileItBounces) {
    MainScreen* title = showTitle();
    eng::Sprite* part1 = title->titlePart(1);
    // The resting place of the first part, (390, 892).
    const eng::Vec2 home(390, 760 + 132);

    advanceTo(3.0); // the first title part has landed and bobs up and down
    tapOn(part1);
    advanceTo(4.15);
    EXPECT_EQ(part1->getPosition(), home) << "a tap during the entrance must not cut it short";
    EXPECT_EQ(part1->getTag(), 1);

    tapOn(part1);
    double tapped = driver.time();
    // The tag serves as the state of the part: 1 when it is free to take a tap, kBusyTag while it
    // bounces.
    EXPECT_EQ(part1->getTag(), kBusyTag);
    driver.advance(0.2);
    // A tap on one part sets all three bouncing, so each is checked for having grown.
    for (int part = 1; part <= 3; ++part)
        EXPECT_GT(title->titlePart(part)->getScaleX(), 1.1f) << "part " << part << " bounces";

    advanceTo(tapped + 1.0);
    tapOn(part1); // ignored: had it restarted the bounce, the title would stay busy until tapped + 3.0 s
    advanceTo(tapped + 2.05);
    EXPECT_EQ(part1->getTag(), 1);
    for (int part = 1; part <= 3; ++part)
        EXPECT_FLOAT_EQ(title->titlePart(part)->getScaleX(), 1.0f);
}

TEST_F(MainScreenTest, TheHeroineAnswersATapOnceSheHasWalkedIn) {
    struct Case {
        // The random number handed to the game for this tap; 7 and 8 lead to different reactions.
        // The voice's number does not follow the animation's: Tap_3 speaks tap_1.mp3.
        uint32_t draw;
        const char* animation;
        const char* voice;
        // Must equal the animation's length in heroineAnimations(), since she stays busy that
        // long.
        float seconds;
    };
    const Case cases[] = {{7, "Tap_2", "tap_2.mp3", 1.5f}, {8, "Tap_3", "tap_1.mp3", 2.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animation);
        driver.sounds().clear();
        double built = driver.time();
        MainScreen* title = showTitle();
        eng::SkeletonNode* heroine = title->heroine();

        advanceTo(built + 1.5); // walking in
        tapOn(heroine);
        EXPECT_TRUE(driver.sounds().effectsPlayed().empty());
        advanceTo(built + 2.1);
        EXPECT_FLOAT_EQ(heroine->getPositionX(), 150) << "her walk in was not cut short";

        // Scripted right before the tap so that the tap's own draw receives it and no earlier one
        // uses it up.
        driver.random().script({c.draw});
        tapOn(heroine);
        EXPECT_EQ(heroine->getCurrentAnimationName(1), c.animation);
        EXPECT_EQ(driver.sounds().effectsPlayed(), std::vector<std::string>{c.voice});
        double tapped = driver.time();
        // For Tap_2 the second tap falls at 1.4 s of 1.5 s and must add no sound; at 1.55 s her
        // tag is back to 1.
        advanceTo(tapped + c.seconds - 0.1);
        tapOn(heroine);
        EXPECT_EQ(driver.sounds().effectsPlayed().size(), 1u) << "busy for the whole animation";
        advanceTo(tapped + c.seconds + 0.05);
        EXPECT_EQ(heroine->getTag(), 1);
    }
}

TEST_F(MainScreenTest, ThePrivacyLinkOpensThePrivacyPageAndTheTapGoesOn) {
    MainScreen* title = showTitle();
    tapOn(title->privacyLink());
    EXPECT_EQ(openedUrls, std::vector<std::string>{privacyPolicyAddress()});
    // The link's position is in the title's own coordinates, so it has to be converted before it
    // can be compared with the bottom edge of the screen.
    eng::Vec2 onScreen = title->convertToWorldSpace(title->privacyLink()->getPosition());
    EXPECT_GT(onScreen.y, 0) << "the tall-screen squeeze brings the link up onto the screen";
}

TEST_F(MainScreenTest, QuickTapsOnThePrivacyLinkOpenOneBrowser) {
    MainScreen* title = showTitle();
    // The taps fall at 0, 0.3 and so on up to 2.1 s, and one address is opened. Waiting a whole
    // kUrlOpenPause afterwards puts the next tap past the pause, whichever tap it is counted from.
    for (int tap = 0; tap < 8; ++tap) {
        tapOn(title->privacyLink());
        driver.advance(0.3);
    }
    EXPECT_EQ(openedUrls.size(), 1u);
    driver.advance(eng::Engine::kUrlOpenPause);
    tapOn(title->privacyLink());
    EXPECT_EQ(openedUrls.size(), 2u) << "once the first has had time to show, the link opens again";
}

TEST_F(MainScreenTest, TheBackKeyAsksTheHostOnlyAfterTwoSeconds) {
    showTitle();
    advanceTo(1.9);
    driver.pressBack();
    EXPECT_FALSE(host.wasAsked("getInstance"));
    advanceTo(2.1);
    driver.pressBack();
    // Exactly one call also shows that the early press was dropped and not kept for later. The
    // title stays up, as leaving is left to the host.
    EXPECT_EQ(host.countOf("getInstance"), 1);
    EXPECT_NE(runningLayer<MainScreen>(), nullptr);
    EXPECT_FALSE(driver.director().isSceneSwitchPending());
}

} // namespace
} // namespace game
