/*
 * Launches AppDelegate in a headless driver and checks what it leaves in the settings store, the
 * director, the audio and the host bridge. Tests prepare the store before the launch, since the
 * launch reads the list of cached atlases from it, clears their flags and resets the counters.
 * Later tests send the running app to the background and back, switch scenes and call the native
 * entry points. Disk checks go through a second store, after the background writes have finished.
 * The game's global variables are shared by all tests in the process, so the fixture resets them
 * after each one.
 */
#include "game/app/AppDelegate.h"

#include "game/BuildSettings.h"
#include "game/app/GameState.h"
#include "game/app/SkeletonCache.h"
#include "game/platform/NativeCallbacks.h"
#include "game/platform/RecordingHostBridge.h"

#include "engine/app/HeadlessDriver.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace game {
namespace {

class AppDelegateTest : public ::testing::Test {
  protected:
    void TearDown() override {
        resetGameStateToProcessStart();
        resetHostValues();
    }
    eng::SettingsStore& store() { return driver.engine().settings(); }
    // What a new process would read from the settings file: proves every write was flushed.
    eng::SettingsStore storeOnDisk() {
        driver.engine().settings().waitForWrites(); // the game writes its settings in the background
        return eng::SettingsStore(driver.dataDir());
    }

    eng::HeadlessDriver driver;
    RecordingHostBridge host;
    // Built from host, so host has to be declared before it and outlive it.
    ScopedHostBridge scopedHost{host};
};

TEST_F(AppDelegateTest, FirstLaunchOnAFreshStoreWritesTheResetValuesAndRunsTheFirstScene) {
    eng::Ptr<eng::Scene> splash = eng::Scene::create();
    // The factory hands over a scene that the test holds, so the running scene can be compared by
    // address.
    AppDelegate app([&] { return splash; });

    ASSERT_TRUE(driver.launch(app));
    driver.step();

    eng::SettingsStore disk = storeOnDisk();
    EXPECT_EQ(disk.getInt("SpineIndex"), 1);
    EXPECT_EQ(disk.getInt("SpineResetData"), 1000);
    // A missing key reads as false too, so has() is what shows that the launch wrote the flag. The
    // same goes for Ad_Gravity_Bottom below.
    EXPECT_TRUE(disk.has("IsAppOpenFirsTime_Spine"));
    EXPECT_FALSE(disk.getBool("IsAppOpenFirsTime_Spine"));
    EXPECT_FALSE(disk.has(spineDataFlagKey(""))) << "a fresh store lists no atlas, so no flag is written";
    EXPECT_FLOAT_EQ(disk.getFloat("AdScaleRatio"), 1.0f);
    EXPECT_FLOAT_EQ(disk.getFloat("Scale_Ratio"), 1.0f);
    EXPECT_TRUE(disk.has("Ad_Gravity_Bottom"));
    EXPECT_FALSE(disk.getBool("Ad_Gravity_Bottom"));

    EXPECT_TRUE(isIphone5);
    EXPECT_EQ(I5_Width, 132);

    eng::Director& director = driver.director();
    EXPECT_FALSE(director.isDisplayStats());
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60.0);
    EXPECT_EQ(director.getWinSize(), eng::Size(768, 1024));
    EXPECT_EQ(director.getResolutionPolicy(), eng::ResolutionPolicy::ExactFit);
    EXPECT_EQ(driver.runningScene(), splash.get());

    ASSERT_EQ(host.countOf("setTrackerWithTrackingId"), 1);
    // front() is the first recorded call of all, so the tracker has to be set before the app calls
    // the host for anything else.
    EXPECT_EQ(host.calls().front().args, std::vector<std::string>{build::kAnalyticsTrackingId});
}

TEST_F(AppDelegateTest, WithoutASceneFactoryTheLaunchRunsAnEmptyScene) {
    AppDelegate app;
    ASSERT_TRUE(driver.launch(app));
    driver.step();
    ASSERT_NE(driver.runningScene(), nullptr);
    EXPECT_EQ(driver.runningScene()->getChildrenCount(), 0u);
}

TEST_F(AppDelegateTest, LaunchAfterThreeCachedSkeletonsClearsExactlyTheirFlags) {
    // Builds the store as a process with three cached skeletons leaves it: atlas names under the
    // keys 1000 to 1002, slots 1 to 3, SpineResetData at 1003, one past the last list key, and
    // SpineIndex at 4, the next free slot.
    const char* listed[] = {"Girl.atlas", "Cat.atlas", "Dice.atlas"};
    for (int i = 0; i < 3; ++i) {
        store().setString(std::to_string(1000 + i), listed[i]);
        store().setBool(spineDataFlagKey(listed[i]), true);
        store().setInt(spineDataIndexKey(listed[i]), i + 1);
    }
    store().setInt("SpineResetData", 1003);
    store().setInt("SpineIndex", 4);
    // This flag is set without an entry in the list, so the launch has no way to find it.
    store().setBool(spineDataFlagKey("Unlisted.atlas"), true);
    store().flush();

    AppDelegate app;
    ASSERT_TRUE(driver.launch(app));

    eng::SettingsStore disk = storeOnDisk();
    for (const char* atlas : listed)
        EXPECT_FALSE(disk.getBool(spineDataFlagKey(atlas))) << atlas;
    EXPECT_TRUE(disk.getBool(spineDataFlagKey("Unlisted.atlas"))) << "only the listed atlases are cleared";
    EXPECT_EQ(disk.getInt("SpineIndex"), 1);
    EXPECT_EQ(disk.getInt("SpineResetData"), 1000);
}

TEST_F(AppDelegateTest, ADamagedListCountDoesNotHoldUpTheLaunch) {
    // Walking from key 1000 up to this count would take over two billion lookups. The launch has
    // to end early and still clear the one atlas that is listed.
    store().setInt("SpineResetData", INT_MAX);
    store().setString("1000", "Girl.atlas");
    store().setBool(spineDataFlagKey("Girl.atlas"), true);
    store().flush();

    AppDelegate app;
    ASSERT_TRUE(driver.launch(app));
    EXPECT_FALSE(store().getBool(spineDataFlagKey("Girl.atlas")));
    EXPECT_EQ(store().getInt("SpineResetData"), 1000);
}

// Values for the globals music and effects: 1 is on, 0 is off.
struct SoundSwitches {
    int music;
    int effects;
};

class BackgroundForegroundTest : public AppDelegateTest,
                                 public ::testing::WithParamInterface<SoundSwitches> {};

TEST_P(BackgroundForegroundTest, BackgroundSilencesByVolumeAndForegroundRestoresOnlyTheSwitchedOnChannels) {
    AppDelegate app;
    ASSERT_TRUE(driver.launch(app));
    // The return to the foreground goes by these globals, not by the volumes before the pause. The
    // volumes below are set to match them.
    music = GetParam().music;
    effects = GetParam().effects;
    eng::RecordingAudio& audio = driver.sounds();
    audio.playBackgroundMusic("Title.mp3", true);
    audio.setBackgroundMusicVolume(static_cast<float>(music));
    audio.setEffectsVolume(static_cast<float>(effects));

    driver.enterBackground();
    EXPECT_TRUE(driver.director().isPaused());
    EXPECT_TRUE(audio.isEffectsPaused());
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(audio.getEffectsVolume(), 0.0f);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying()) << "the music keeps playing silently";

    driver.enterForeground();
    EXPECT_FALSE(driver.director().isPaused());
    EXPECT_FALSE(audio.isEffectsPaused());
    // A channel that is switched off has to stay at 0; restoring both to full volume would turn on
    // sound that the player had off.
    EXPECT_EQ(audio.getBackgroundMusicVolume(), music == 1 ? 1.0f : 0.0f);
    EXPECT_EQ(audio.getEffectsVolume(), effects == 1 ? 1.0f : 0.0f);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
}

// All four combinations, so that a mix-up of the two channels shows in the mixed cases.
INSTANTIATE_TEST_SUITE_P(MusicAndEffectsSwitches, BackgroundForegroundTest,
                         ::testing::Values(SoundSwitches{1, 1}, SoundSwitches{0, 1}, SoundSwitches{1, 0},
                                           SoundSwitches{0, 0}));

TEST_F(AppDelegateTest, BackgroundStopsTheGameClock) {
    AppDelegate app;
    ASSERT_TRUE(driver.launch(app));
    driver.step();
    int fired = 0;
    driver.runningScene()->scheduleOnce([&](float) { ++fired; }, 0.5f, "probe");

    driver.enterBackground();
    // Two seconds are four times the delay of the probe, so it would fire here if the game clock
    // still ran.
    driver.advance(2.0);
    EXPECT_EQ(fired, 0);
    driver.enterForeground();
    // The probe must survive the pause: 0.6 seconds in the foreground cover its delay of 0.5.
    driver.advance(0.6);
    EXPECT_EQ(fired, 1);
}

TEST_F(AppDelegateTest, IncomingScenesTakeTheScaleRatioAndOutgoingScenesGoBackToOne) {
    AppDelegate app;
    ASSERT_TRUE(driver.launch(app));
    driver.step();
    EXPECT_FLOAT_EQ(driver.runningScene()->getScaleY(), 1.0f) << "1.0 is written at launch";

    store().setFloat("Scale_Ratio", 0.9f);
    // Holding the outgoing scene keeps it alive after the switch, so its scale can still be read.
    eng::Ptr<eng::Scene> first = driver.runningScene();
    eng::Ptr<eng::Scene> second = eng::Scene::create();
    driver.director().replaceScene(second);
    driver.step();
    EXPECT_FLOAT_EQ(second->getScaleY(), 0.9f);
    EXPECT_FLOAT_EQ(first->getScaleY(), 1.0f);

    eng::Ptr<eng::Scene> third = eng::Scene::create();
    driver.director().replaceScene(third, eng::TransitionKind::Fade, 0.1);
    // One step into the fade, the incoming scene already has to carry the ratio and the outgoing
    // one has to be back at 1.
    driver.step();
    EXPECT_FLOAT_EQ(third->getScaleY(), 0.9f);
    EXPECT_FLOAT_EQ(second->getScaleY(), 1.0f);
}

TEST_F(AppDelegateTest, AScaleRatioThatIsNotAPositiveNumberLeavesScenesAtOne) {
    for (float bad : {0.0f, -0.5f, std::numeric_limits<float>::quiet_NaN()}) {
        eng::Scene incoming;
        // Starts at 0.5 so that a result of 1 has to come from the call and not from the scene's
        // default. The null argument stands for a switch with no outgoing scene.
        incoming.setScaleY(0.5f);
        store().setFloat("Scale_Ratio", bad);
        applySceneSwitchScale(store(), nullptr, &incoming);
        EXPECT_FLOAT_EQ(incoming.getScaleY(), 1.0f) << bad;
    }
}

TEST_F(AppDelegateTest, TheHostPausesResumesAndAsksForASceneThroughTheDelegatesHooks) {
    {
        AppDelegate app;
        native::ScaleMyView("50");
        EXPECT_EQ(host.countOf("taskbarRemoveCallback"), 1) << "no scene runs before the launch";

        ASSERT_TRUE(driver.launch(app));
        native::ScaleMyView("50");
        // The count stays at 1 from the earlier call: with a scene running, the same request
        // doesn't lead to the callback.
        EXPECT_EQ(host.countOf("taskbarRemoveCallback"), 1) << "the first scene runs now";

        native::PauseView();
        EXPECT_TRUE(driver.director().isPaused());
        native::ResumeView();
        EXPECT_FALSE(driver.director().isPaused());
    }
    // The delegate was destroyed at the end of the block while the driver lives on, so this call
    // must not reach the old object.
    native::PauseView();
    EXPECT_FALSE(driver.director().isPaused()) << "the hooks leave with the delegate";
}

} // namespace
} // namespace game
