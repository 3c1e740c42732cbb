/*
 * Checks that the splash gives way to the title after one second, and not before. The tests show
 * the splash, move the simulated clock to either side of that second, and look at the running
 * layer, the host calls and the scene lines in the log. They also cover an asset pack that arrives
 * in parts, which holds the splash back, and input, which must not change the timing.
 */
#include "game/screens/SplashScreen.h"

#include "game/screens/MainScreen.h"
#include "game/screens/SceneFixture.h"

#include <gmock/gmock.h>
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
    // Taken before the scene is run, so the waits below count from the moment it is shown.
    double shown = driver.time();
    showSplash();
    EXPECT_EQ(host.methods(), std::vector<std::string>{"hideMore"}) << "no analytics name for the splash";

    advanceTo(shown + 0.95);
    EXPECT_NE(runningLayer<SplashScreen>(), nullptr);
    advanceTo(shown + 1.05);
    EXPECT_NE(runningLayer<MainScreen>(), nullptr);
    EXPECT_FALSE(driver.director().isInTransition());
    // The log gives the whole path of scenes, so a scene opened in between or a title built twice
    // would show here.
    EXPECT_EQ(logLinesStartingWith("scene "),
              (std::vector<std::string>{"scene SplashScreen", "scene MainScreen"}));
}

// Where the pack comes in parts, the splash stays past its second until the title's part is in (and
// asks for it), and hands over within a frame of its arrival.
TEST_F(SplashScreenTest, TheTitleWaitsForItsPartOfThePack) {
    auto pack = testing::PartedPack::install();
    double shown = driver.time();
    showSplash();
    advanceTo(shown + 0.95);
    EXPECT_TRUE(pack->asked.empty()) << "the splash asks only once its second is over";
    advanceTo(shown + 3.0);
    EXPECT_NE(runningLayer<SplashScreen>(), nullptr) << "the title opened before its part was in";
    EXPECT_FALSE(driver.director().isSceneSwitchPending());
    // More than two requests in about two seconds show that the splash keeps asking while it
    // waits, and for nothing but the title's part.
    EXPECT_THAT(pack->asked, ::testing::AllOf(::testing::SizeIs(::testing::Gt(2u)),
                                              ::testing::Each(std::string("title"))));

    pack->in = true;
    advanceTo(driver.time() + 0.05);
    EXPECT_NE(runningLayer<MainScreen>(), nullptr);
    EXPECT_EQ(logLinesStartingWith("scene "),
              (std::vector<std::string>{"scene SplashScreen", "scene MainScreen"}));
}

TEST_F(SplashScreenTest, TouchesAndTheBackKeyDoNothing) {
    double shown = driver.time();
    showSplash();
    advanceTo(shown + 0.5);
    // Drops the hideMore sent when the splash was built, so whatever is found below comes from the
    // taps or the back key.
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
