// The picture keeps its shape in a window of another shape: in a 1280 × 720 window the 768 × 1024
// design is drawn 540 × 720 in the middle, with bars of the pack's calm colour beside it. Runs on SDL's
// dummy video driver with the other tests, and on a real X server under Xvfb (./test does both).
#include "engine/app/DesktopApp.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/render/Graphics.h"
#include "engine/render/LayerColor.h"
#include "game/app/AppDelegate.h"
#include "game/app/Scenes.h"
#include "game/program/Program.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1280, kHeight = 720;

// The window's pixels as the last frame left them (the software renderer draws into the window's own
// surface, which keeps them after it is shown).
struct WindowPixels {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;

    void read() {
        SDL_Renderer* sdl = eng::Graphics::get().renderer().sdl();
        SDL_GetRendererOutputSize(sdl, &width, &height);
        rgba.assign(static_cast<size_t>(width) * height * 4, 0);
        SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ABGR8888, rgba.data(), width * 4);
    }
    eng::Color4B at(int x, int y) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], 255};
    }
    bool save(const std::string& png) const {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint8_t*>(rgba.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_ABGR8888);
        bool saved = surface && IMG_SavePNG(surface, png.c_str()) == 0;
        SDL_FreeSurface(surface);
        return saved;
    }
};

bool near(eng::Color4B a, eng::Color4B b) {
    return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

std::string shown(eng::Color4B c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// A first scene of one flat colour over the whole design area.
class FlatGame : public eng::Application {
  public:
    bool applicationDidFinishLaunching() override {
        auto scene = eng::Scene::create();
        scene->addChild(eng::LayerColor::create(kPicture, 768, 1024));
        eng::Engine::get().director().runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    static constexpr eng::Color4B kPicture{214, 64, 128, 255};
};

eng::DesktopOptions wideWindow(WindowPixels& pixels, bool letterbox) {
    eng::DesktopOptions options;
    options.softwareRenderer = true;
    options.windowWidth = kWidth;
    options.windowHeight = kHeight;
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
    ASSERT_EQ(pixels.width, kWidth);
    ASSERT_EQ(pixels.height, kHeight);
    // 720 high makes 540 wide: the picture from x 370 to 909, the bars 370 wide on either side.
    struct Probe {
        int x, y;
        bool picture;
    };
    const Probe probes[] = {{0, 0, false},    {369, 360, false}, {370, 360, true},   {370, 0, true},
                            {370, 719, true}, {640, 0, true},    {640, 719, true},   {909, 360, true},
                            {909, 719, true}, {910, 360, false}, {1279, 719, false}, {1279, 0, false},
                            {200, 719, false}};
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

// The real title in a wide window, saved for a look: build/test/window-1280x720.png.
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
    ASSERT_EQ(pixels.width, kWidth);
    EXPECT_TRUE(pixels.save(std::string(LV_ASSET_DIR) + "/../window-1280x720.png"));
    eng::Color4B bar = game::windowBarColour(LV_ASSET_DIR);
    for (int y : {0, 360, 719}) {
        EXPECT_TRUE(near(pixels.at(100, y), bar)) << y;
        EXPECT_TRUE(near(pixels.at(1180, y), bar)) << y;
        EXPECT_FALSE(near(pixels.at(640, y), bar)) << y;
    }
}
