// The window draws only the part of a frame that changed, into the frame it kept from the last one.
// Over a minute of the title and the board, played by the autoplay, that kept frame must equal a frame
// drawn whole from nothing, pixel for pixel.
#include "game/app/GameState.h"
#include "game/app/Scenes.h"
#include "game/program/Autoplay.h"

#include "engine/app/HeadlessDriver.h"
#include "engine/render/Graphics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace game {
namespace {

TEST(IncrementalFrame, KeptFrameEqualsAWholeRedrawOverTheTitleAndTheBoard) {
    resetGameStateToProcessStart();
    eng::HeadlessOptions options;
    options.assetDir = LV_ASSET_DIR;
    options.seed = 11;
    eng::HeadlessDriver driver(options);
    eng::SdlRenderer& renderer = eng::Graphics::get().renderer();
    renderer.setIncremental(true);
    Autoplay autoplay(driver.director(), {5, true});
    driver.runScene(scenes::title());
    const int framesEach = eng::HeadlessDriver::framesFor(30);
    const size_t wholeArea =
        static_cast<size_t>(driver.frameWidth()) * static_cast<size_t>(driver.frameHeight());
    int partial = 0, unchanged = 0, mismatched = 0;
    for (int f = 0; f < 2 * framesEach; ++f) {
        if (f == framesEach)
            driver.runScene(scenes::board());
        autoplay.act();
        driver.step();
        bool drawn = renderer.drawFrame(driver.director());
        const SDL_Rect& changed = renderer.changedArea();
        if (!drawn)
            ++unchanged;
        else if (static_cast<size_t>(changed.w) * static_cast<size_t>(changed.h) < wholeArea)
            ++partial;
        if (f % 6 != 5)
            continue;
        std::vector<uint8_t> kept = renderer.readPixels();
        renderer.invalidateFrame();
        ASSERT_TRUE(renderer.drawFrame(driver.director()));
        std::vector<uint8_t> whole = renderer.readPixels();
        ASSERT_EQ(kept.size(), whole.size());
        if (kept != whole && ++mismatched <= 3) {
            size_t at = 0;
            while (kept[at] == whole[at])
                ++at;
            ADD_FAILURE() << "frame " << f << " differs first at pixel " << at / 4 % driver.frameWidth()
                          << "," << at / 4 / driver.frameWidth();
        }
    }
    EXPECT_EQ(mismatched, 0);
    EXPECT_GT(partial + unchanged, 0) << "every frame was drawn whole: nothing was kept";
}

} // namespace
} // namespace game
