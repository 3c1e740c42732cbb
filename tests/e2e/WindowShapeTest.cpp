// The picture keeps its shape in a window of another shape: in a 1280 × 720 window the 768 × 1024
// design is drawn 540 × 720 in the middle, with bars of the pack's calm colour beside it. Runs on SDL's
// dummy video driver with the other tests, and on a real X server under Xvfb (./test does both).
#include "e2e/ScreenPixels.h"
#include "engine/app/DesktopApp.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/app/RendererChoice.h"
#include "engine/render/Graphics.h"
#include "engine/render/LayerColor.h"
#include "game/app/AppDelegate.h"
#include "game/app/Scenes.h"
#include "game/program/Program.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// 1280 × 720 on a real X server; the dummy driver's display is 1024 × 768, and a window is never made
// larger than its display, so there the same shape comes at 1024 × 576.
bool onRealServer() {
    const char* driver = std::getenv("LV_WINDOW_VIDEODRIVER");
    return driver && std::string(driver) != "dummy";
}
int windowWidth() {
    return onRealServer() ? 1280 : 1024;
}
int windowHeight() {
    return onRealServer() ? 720 : 576;
}

// The window's pixels as the last frame left them (drawn on the processor, the frame goes into the
// window's own surface, which keeps them after it is shown).
struct WindowPixels {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;

    void read() {
        eng::SdlRenderer& renderer = eng::Graphics::get().renderer();
        SDL_Point size = renderer.outputSize();
        width = size.x, height = size.y;
        rgba = renderer.readPixels();
        rgba.resize(static_cast<size_t>(width) * height * 4);
    }
    eng::Color4B at(int x, int y) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], 255};
    }
    bool save(const std::string& png) const {
        return testpixels::savePng(rgba.data(), width, height, SDL_PIXELFORMAT_ABGR8888, png);
    }
};

using testpixels::near;
using testpixels::shown;

using testpixels::FlatGame;

eng::DesktopOptions wideWindow(WindowPixels& pixels, bool letterbox) {
    eng::DesktopOptions options;
    options.softwareRenderer = true;
    options.windowWidth = windowWidth();
    options.windowHeight = windowHeight();
    options.letterbox = letterbox;
    options.barColour = game::windowBarColour(LV_ASSET_DIR);
    options.maxFrames = 20;
    options.beforeEachFrame = [&pixels] { pixels.read(); };
    return options;
}

} // namespace

TEST(WindowShapeTest, AWideWindowShowsThePictureAtThreeByFourBetweenBarsOfThePacksColour) {
    ::setenv("SDL_VIDEODRIVER",
             std::getenv("LV_WINDOW_VIDEODRIVER") ? std::getenv("LV_WINDOW_VIDEODRIVER") : "dummy", 1);
    eng::Color4B bar = game::windowBarColour(LV_ASSET_DIR);
    EXPECT_FALSE(near(bar, {0, 0, 0, 255})) << "the bars are a colour of the pack, not black";
    EXPECT_FALSE(near(bar, game::windowBarColour("/no/such/pack")))
        << "the pack's own colour, not the fallback";

    eng::HeadlessDriver driver({LV_ASSET_DIR, "", 1});
    FlatGame game;
    WindowPixels pixels;
    ASSERT_EQ(eng::DesktopApp(game, wideWindow(pixels, true)).run(), 0);
    const int w = windowWidth(), h = windowHeight();
    ASSERT_EQ(pixels.width, w);
    ASSERT_EQ(pixels.height, h);
    // 720 high makes 540 wide: the picture from x 370 to 909, the bars 370 wide on either side (576
    // high: 432 wide, from 296 to 727).
    const int left = (w - h * 3 / 4) / 2, right = left + h * 3 / 4 - 1;
    struct Probe {
        int x, y;
        bool picture;
    };
    const Probe probes[] = {
        {0, 0, false},           {left - 1, h / 2, false},  {left, h / 2, true},   {left, 0, true},
        {left, h - 1, true},     {w / 2, 0, true},          {w / 2, h - 1, true},  {right, h / 2, true},
        {right, h - 1, true},    {right + 1, h / 2, false}, {w - 1, h - 1, false}, {w - 1, 0, false},
        {left / 2, h - 1, false}};
    for (const Probe& p : probes) {
        eng::Color4B want = p.picture ? FlatGame::kPicture : bar;
        EXPECT_TRUE(near(pixels.at(p.x, p.y), want))
            << p.x << "," << p.y << " is " << shown(pixels.at(p.x, p.y)) << ", not " << shown(want);
    }

    // --stretch: the picture fills the window, no bar anywhere.
    ASSERT_EQ(eng::DesktopApp(game, wideWindow(pixels, false)).run(), 0);
    for (const Probe& p : probes)
        EXPECT_TRUE(near(pixels.at(p.x, p.y), FlatGame::kPicture)) << p.x << "," << p.y;
}

// The real title in a wide window, saved for a look: build/test/window-1280x720.png (1024x576 without
// a real X server).
TEST(WindowShapeTest, TheTitleInAWideWindowForALook) {
    ::setenv("SDL_VIDEODRIVER",
             std::getenv("LV_WINDOW_VIDEODRIVER") ? std::getenv("LV_WINDOW_VIDEODRIVER") : "dummy", 1);
    eng::HeadlessDriver driver({LV_ASSET_DIR, "", 1});
    game::AppDelegate app([] { return game::scenes::splash(); });
    WindowPixels pixels;
    eng::DesktopOptions options = wideWindow(pixels, true);
    options.maxFrames = 0;
    int frames = 0;
    eng::DesktopApp* window = nullptr;
    options.beforeEachFrame = [&] {
        if (++frames == 60 * 4) { // the title, once the splash has gone
            pixels.read();
            window->quit();
        }
    };
    eng::DesktopApp desktop(app, options);
    window = &desktop;
    ASSERT_EQ(desktop.run(), 0);
    const int w = windowWidth(), h = windowHeight();
    ASSERT_EQ(pixels.width, w);
    EXPECT_TRUE(pixels.save(std::string(LV_ASSET_DIR) + "/../window-" + std::to_string(w) + "x" +
                            std::to_string(h) + ".png"));
    eng::Color4B bar = game::windowBarColour(LV_ASSET_DIR);
    for (int y : {0, h / 2, h - 1}) {
        EXPECT_TRUE(near(pixels.at(w / 12, y), bar)) << y;
        EXPECT_TRUE(near(pixels.at(w - w / 12, y), bar)) << y;
        EXPECT_FALSE(near(pixels.at(w / 2, y), bar)) << y;
    }
}

// Xvfb's GL draws on the processor, as it does on a machine without a graphics card: there the window
// draws on SDL's own software renderer, unless the user names a renderer for SDL.
TEST(WindowShapeTest, WhereGlDrawsInSoftwareTheWindowDrawsOnTheProcessor) {
    if (!onRealServer())
        GTEST_SKIP() << "needs a display (scripts/xvfb-run-test.sh gives one)";
    ::setenv("SDL_VIDEODRIVER", std::getenv("LV_WINDOW_VIDEODRIVER"), 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* probe = SDL_CreateWindow("probe", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    SDL_Renderer* gl = probe ? SDL_CreateRenderer(probe, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    std::string driver = eng::glDriverName(gl);
    if (gl)
        SDL_DestroyRenderer(gl);
    if (probe)
        SDL_DestroyWindow(probe);
    // The video system stays up: the GL driver, unloaded, would leave its own leaks without a name.
    if (driver.empty())
        GTEST_SKIP() << "the display offers no GL";
    EXPECT_TRUE(eng::namesSoftwareRasteriser(driver.c_str())) << driver;

    eng::HeadlessDriver headless({LV_ASSET_DIR, "", 1});
    FlatGame game;
    // A machine without a graphics device, and one with a device whose GL still draws in software
    // (a folder with a DRM node stands in for its /dev).
    namespace fs = std::filesystem;
    const fs::path noDevice = fs::temp_directory_path() / ("lv-nodev-" + std::to_string(::getpid()));
    const fs::path withDevice = fs::temp_directory_path() / ("lv-dev-" + std::to_string(::getpid()));
    fs::create_directories(noDevice);
    fs::create_directories(withDevice / "dri");
    std::ofstream(withDevice / "dri" / "card0").put('\n');
    auto drawsInSoftware = [&game](const fs::path& devices) {
        eng::DesktopOptions options;
        options.deviceFolder = devices.string();
        options.maxFrames = 3;
        bool software = false;
        WindowPixels pixels;
        options.beforeEachFrame = [&] {
            software = eng::Graphics::get().renderer().isSoftware();
            pixels.read();
        };
        EXPECT_EQ(eng::DesktopApp(game, options).run(), 0);
        EXPECT_TRUE(pixels.width > 0 &&
                    near(pixels.at(pixels.width / 2, pixels.height / 2), FlatGame::kPicture))
            << "the picture is shown";
        return software;
    };
    EXPECT_TRUE(drawsInSoftware(noDevice));
    EXPECT_TRUE(drawsInSoftware(withDevice));
    ::setenv("SDL_RENDER_DRIVER", "opengl", 1);
    EXPECT_FALSE(drawsInSoftware(withDevice)) << "the renderer the user named";
    ::unsetenv("SDL_RENDER_DRIVER");
    fs::remove_all(noDevice);
    fs::remove_all(withDevice);
}
