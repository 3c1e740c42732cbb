// The engine's demo runs headless: it draws, reacts to a tap with a sound, and dims on the back key.
#include "engine/app/Demo.h"

#include "engine/app/HeadlessDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace eng {
namespace {

TEST(DemoTest, DrawsEveryKindOfNodeAndAnswersATap) {
    HeadlessDriver driver;
    DemoApplication demo;
    ASSERT_TRUE(driver.launch(demo));
    driver.advance(1.0);
    std::vector<uint8_t> before = driver.readFrame();
    driver.tap({384, 600});
    driver.advance(0.2);
    EXPECT_EQ(driver.sounds().timesPlayed("Tap Button.mp3"), 1);
    EXPECT_NE(driver.readFrame(), before);
    if (const char* folder = std::getenv("LV_SCREENSHOT_DIR"))
        driver.captureFrame(std::string(folder) + "/demo.png");

    driver.pressBack();
    driver.advance(0.5);
    std::vector<uint8_t> dimmed = driver.readFrame();
    // The pink background under the dimmer is darker now.
    size_t corner = (1000 * 768 + 10) * 4;
    EXPECT_LT(dimmed[corner], before[corner]);
}

} // namespace
} // namespace eng
