/*
 * Checks that the splash gives way to the title after one second, with or without its picture and
 * whatever the player does. Each test notes the clock, shows the splash and looks at 0.95 s and
 * 1.05 s after that moment.
 */
#include "game/screens/SplashScreen.h"

#include "game/screens/MainScreen.h"
#include "game/screens/SceneFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace game {
namespace {

class SplashScreenTest : public ::testing::Test, public testing::SceneTest {
  protected:
    void showSplash() {
        driver.runScene(SplashScreen::createScene());
        driver.step();
    }
};

TEST_F(SplashScreenTest, TheTitleFollowsAfterOneSecondWithoutATransitionEvenWithoutThePicture) {
    // An asset pack without the splash picture: it draws as a placeholder and changes nothing else.
    ASSERT_FALSE(driver.engine().assets().exists("Defaultipad.png"));
    double shown = driver.time();
    showSplash();
    EXPECT_EQ(host.methods(), std::vector<std::string>{"hideMore"}) << "no analytics name for the splash";

    advanceTo(shown + 0.95);
    EXPECT_NE(runningLayer<SplashScreen>(), nullptr);
    advanceTo(shown + 1.05);
    EXPECT_NE(runningLayer<MainScreen>(), nullptr);
    EXPECT_FALSE(driver.director().isInTransition());
    // The log must hold exactly these two scenes in this order, so nothing may come in between.
    EXPECT_EQ(logLinesStartingWith("scene "),
              (std::vector<std::string>{"scene SplashScreen", "scene MainScreen"}));
}

TEST_F(SplashScreenTest, TouchesAndTheBackKeyDoNothing) {
    double shown = driver.time();
    showSplash();
    advanceTo(shown + 0.5);
    // Drops the hideMore call made when the splash appeared; whatever is in the log afterwards was
    // caused by the taps or the back key.
    host.clear();
    driver.tap({384, 512});
    driver.pressBack();
    driver.tap({20, 20});
    EXPECT_TRUE(host.calls().empty());
    EXPECT_TRUE(driver.sounds().events().empty());
    EXPECT_FALSE(driver.director().isSceneSwitchPending());

    advanceTo(shown + 0.95);
    EXPECT_NE(runningLayer<SplashScreen>(), nullptr) << "input must not hurry the title";
    advanceTo(shown + 1.05);
    EXPECT_NE(runningLayer<MainScreen>(), nullptr);
}

} // namespace
} // namespace game
