// The window draws only the part of a frame that changed, into the frame it kept from the last one.
// Over a minute of the title and the board, played by the autoplay, that kept frame must equal a frame
// drawn whole from nothing, pixel for pixel: on SDL's software renderer, composed with pixman, and on an
// accelerated one
// (which keeps the frame in a texture) where a display has one (./test runs it under Xvfb).
#include "game/app/GameState.h"
#include "game/app/Scenes.h"
#include "game/program/Autoplay.h"

#include "engine/app/HeadlessDriver.h"
#include "engine/render/Graphics.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <cstdint>
#include <vector>

namespace game {
namespace {

// The parts a frame drew lie in the rectangle round them and do not overlap (each is shown once); true
// when there are several.
bool expectPartsInsideAndApart(const std::vector<SDL_Rect>& parts, const SDL_Rect& round) {
    EXPECT_FALSE(parts.empty());
    for (size_t i = 0; i < parts.size(); ++i) {
        SDL_Rect both;
        EXPECT_TRUE(SDL_IntersectRect(&parts[i], &round, &both) && SDL_RectEquals(&both, &parts[i]));
        for (size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(SDL_HasIntersection(&parts[i], &parts[j]));
    }
    return parts.size() > 1;
}

// Plays the title and the board for 30 s each, comparing the kept frame with a whole redraw every
// tenth of a second.
void expectKeptFramesEqualWholeRedraws(eng::HeadlessDriver& driver) {
    eng::SdlRenderer& renderer = eng::Graphics::get().renderer();
    renderer.setIncremental(true);
    Autoplay autoplay(driver.director(), {5, true});
    driver.runScene(scenes::title());
    const int framesEach = eng::HeadlessDriver::framesFor(30);
    const SDL_Point size = renderer.outputSize();
    const size_t wholeArea = static_cast<size_t>(size.x) * static_cast<size_t>(size.y);
    int partial = 0, unchanged = 0, mismatched = 0, inParts = 0;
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
        if (drawn)
            inParts += expectPartsInsideAndApart(renderer.changedRects(), changed) ? 1 : 0;
        if (f % 6 != 5)
            continue;
        std::vector<uint8_t> kept = renderer.readPixels();
        renderer.invalidateFrame();
        ASSERT_TRUE(renderer.drawFrame(driver.director()));
        std::vector<uint8_t> whole = renderer.readPixels();
        ASSERT_EQ(kept.size(), whole.size());
        ASSERT_FALSE(kept.empty());
        if (kept != whole && ++mismatched <= 3) {
            size_t at = 0;
            while (kept[at] == whole[at])
                ++at;
            ADD_FAILURE() << "frame " << f << " differs first at pixel " << at / 4 % size.x << ","
                          << at / 4 / size.x;
        }
    }
    EXPECT_EQ(mismatched, 0);
    EXPECT_GT(partial + unchanged, 0) << "every frame was drawn whole: nothing was kept";
    EXPECT_GT(inParts, 0) << "no frame was drawn in several parts";
}

TEST(IncrementalFrame, KeptFrameEqualsAWholeRedrawOverTheTitleAndTheBoard) {
    resetGameStateToProcessStart();
    eng::HeadlessDriver driver({LV_ASSET_DIR, "", 11});
    expectKeptFramesEqualWholeRedraws(driver);
}

// Composed with pixman in bands over two threads, as the window on the processor draws.
TEST(IncrementalFrame, KeptFrameComposedWithPixmanEqualsAWholeRedraw) {
    resetGameStateToProcessStart();
    eng::HeadlessDriver driver({LV_ASSET_DIR, "", 11});
    eng::Graphics::get().setRenderer(
        eng::SdlRenderer::createPixmanInMemory(768, 1024, driver.director().getWinSize(), 2));
    expectKeptFramesEqualWholeRedraws(driver);
}

// In a window of 576 × 768 (the design drawn at three quarters), never shown.
TEST(IncrementalFrame, KeptFrameOnAnAcceleratedRendererEqualsAWholeRedraw) {
    const char* display = std::getenv("LV_WINDOW_VIDEODRIVER");
    if (!display || std::string(display) == "dummy")
        GTEST_SKIP() << "needs a display (scripts/xvfb-run-test.sh gives one)";
    ::setenv("SDL_VIDEODRIVER", display, 1);
    resetGameStateToProcessStart();
    eng::HeadlessDriver driver({LV_ASSET_DIR, "", 11});
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("kept frame", 0, 0, 576, 768, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Renderer* accelerated = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (accelerated) {
        eng::Size design = driver.director().getWinSize();
        eng::Graphics::get().setRenderer(std::make_unique<eng::SdlRenderer>(accelerated, nullptr, design));
        ASSERT_FALSE(eng::Graphics::get().renderer().isSoftware());
        expectKeptFramesEqualWholeRedraws(driver);
        eng::Graphics::get().setRenderer(eng::SdlRenderer::createSoftware(768, 1024, design));
    }
    SDL_DestroyWindow(window);
    // The video system stays up: the GL driver, unloaded, would leave its own leaks without a name.
    if (!accelerated)
        GTEST_SKIP() << "no accelerated renderer on this display: " << SDL_GetError();
}

} // namespace
} // namespace game
