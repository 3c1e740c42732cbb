// Full screen, the kiosk and F11 cover the whole display on a real X server, with a window manager that
// does full screen and without any: the window's own place on the server is the display's, and the
// screen shows the whole picture between its bars. Runs where scripts/xvfb-run-test.sh gives a display;
// ./test runs it on a bare Xvfb and on one with a small window manager.
#include "engine/app/FullScreen.h"
#include "e2e/ScreenPixels.h"
#include "engine/app/DesktopApp.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/render/Graphics.h"
#include "engine/render/LayerColor.h"
#include "game/app/AppDelegate.h"
#include "game/app/Scenes.h"
#include "game/program/Program.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_syswm.h> // after the test framework: Xlib's macros (None, Bool) clash with its names
#include <X11/Xutil.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Runs a real desktop app in each test and steers it from its beforeEachFrame hook, which counts
// frames and at fixed counts presses F11, measures and quits. The checks on those measurements
// come after run() has returned. What is measured comes from Xlib, over the connection SDL already
// holds: the window's geometry and the pixels of the root window. The tests skip unless
// LV_WINDOW_VIDEODRIVER says x11.
bool onX11() {
    const char* driver = std::getenv("LV_WINDOW_VIDEODRIVER");
    return driver && std::string(driver) == "x11";
}

SDL_Window* gameWindow() {
    return eng::Graphics::get().renderer().window();
}

Display* displayOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL compares this version with its own, so it must be filled in before SDL_GetWindowWMInfo
    // or the call fails.
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 ? info.info.x11.display
                                                                                 : nullptr;
}

// Where the window really is on the X server (not where SDL takes it to be).
struct Place {
    // These defaults match no real window, so a failed lookup shows up in the comparisons.
    int x = -1, y = -1, width = 0, height = 0;
};
Place placeOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    Place place;
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return place;
    Display* display = info.info.x11.display;
    Window root = 0, child = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(display, info.info.x11.window, &root, &x, &y, &width, &height, &border, &depth);
    // XGetGeometry gives x and y relative to the parent, which under a window manager may be a
    // frame around the window. Translating the window's own corner (0, 0) to the root gives its
    // place on the screen.
    XTranslateCoordinates(display, info.info.x11.window, root, 0, 0, &place.x, &place.y, &child);
    place.width = static_cast<int>(width);
    place.height = static_cast<int>(height);
    return place;
}

// What the whole screen shows, read from the server's root window.
struct ScreenPixels {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb; // 0xRRGGBB

    void read(Display* display) {
        Window root = DefaultRootWindow(display);
        XWindowAttributes attributes;
        XGetWindowAttributes(display, root, &attributes);
        width = attributes.width;
        height = attributes.height;
        XImage* image = XGetImage(display, root, 0, 0, width, height, AllPlanes, ZPixmap);
        ASSERT_NE(image, nullptr);
        // Pixels lie row by row, (x, y) at y * width + x: on a screen 800 wide, (5, 2) is at 1605.
        // The mask below drops anything above the low 24 bits.
        rgb.resize(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                rgb[static_cast<size_t>(y) * width + x] =
                    static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xffffff;
        XDestroyImage(image);
    }
    eng::Color4B at(int x, int y) const {
        // Each cast keeps the low eight bits: 0x1E5A3C gives 30, 90, 60. The index is not checked,
        // so x and y must lie on the screen.
        uint32_t p = rgb[static_cast<size_t>(y) * width + x];
        return {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p), 255};
    }
    bool save(const std::string& png) const {
        // SDL's RGB888 takes 32 bits a pixel with the top byte unused, which is how rgb is laid
        // out.
        return testpixels::savePng(rgb.data(), width, height, SDL_PIXELFORMAT_RGB888, png);
    }
};

using testpixels::near;
using testpixels::shown;

using testpixels::FlatGame;
constexpr eng::Color4B kPicture = FlatGame::kPicture;
// The probes tell bar from picture by colour alone, so this must stay clearly different from
// kPicture.
constexpr eng::Color4B kBar{30, 90, 60, 255};

// The key goes into SDL's own event queue, not through the X server, so a window manager never
// sees it.
void pressF11() {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = SDLK_F11;
        SDL_PushEvent(&event);
    }
}

// The screen shows the whole picture, 3:4 and as tall as the screen, centred between bars.
void expectPictureBetweenBars(const ScreenPixels& screen, const std::string& what) {
    const int w = screen.width, h = screen.height;
    // On a 1280 × 800 screen the picture is 600 wide and covers columns 340 to 939. The sum only
    // makes sense on a screen wider than 3:4.
    const int pictureWidth = h * 3 / 4, left = (w - pictureWidth) / 2, right = left + pictureWidth - 1;
    struct Probe {
        int x, y;
        bool picture;
    };
    // The side probes keep two pixels off each seam, so rounding there does not matter: 338 is bar
    // and 342 picture in the example above. The probes in rows 0 and h - 1 at the middle show that
    // the picture reaches the top and bottom edges.
    const Probe probes[] = {{0, 0, false},
                            {left - 2, h / 2, false},
                            {left + 2, h / 2, true},
                            {left + 2, 1, true},
                            {left + 2, h - 2, true},
                            {w / 2, 0, true},
                            {w / 2, h - 1, true},
                            {right - 2, h / 2, true},
                            {right - 2, h - 2, true},
                            {right + 2, h / 2, false},
                            {w - 1, h - 1, false}};
    for (const Probe& p : probes)
        EXPECT_TRUE(near(screen.at(p.x, p.y), p.picture ? kPicture : kBar))
            << what << ": " << p.x << "," << p.y << " shows " << shown(screen.at(p.x, p.y));
}

} // namespace

TEST(FullScreenTest, FullScreenKioskAndF11CoverTheDisplayAndF11ComesBackToTheWindow) {
    if (!onX11())
        GTEST_SKIP() << "needs an X server (scripts/xvfb-run-test.sh gives one)";
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    // SDL reads SDL_VIDEODRIVER when its video starts, so the variable is set before the driver or
    // the app is made.
    eng::HeadlessDriver driver({LV_ASSET_DIR, "", 1});
    FlatGame game;
    struct Case {
        const char* name;
        bool kiosk, fullscreen, f11;
    };
    const Case cases[] = {{"--kiosk", true, true, false},
                          {"--fullscreen", false, true, false},
                          {"F11 in a window", false, false, true}};
    for (const Case& c : cases) {
        eng::DesktopOptions options;
        options.softwareRenderer = true;
        options.windowWidth = 600;
        options.windowHeight = 800;
        options.kiosk = c.kiosk;
        options.fullscreen = c.fullscreen;
        options.barColour = kBar;
        // The hook writes to these by reference, so they are declared before the app and outlive
        // it.
        Place full, windowed;
        ScreenPixels screen;
        SDL_Rect display{0, 0, 0, 0};
        bool managed = true;
        int frames = 0;
        // The app is built from options that already hold the hook, so the hook reaches it through
        // this pointer, filled in before run().
        eng::DesktopApp* app = nullptr;
        options.beforeEachFrame = [&] {
            ++frames;
            if (frames == 1) {
                SDL_GetDisplayBounds(0, &display);
                managed = eng::windowManagerDoesFullScreen(gameWindow());
            }
            // The first press enters full screen and the second leaves it. Each has 60 frames to
            // take effect before the measurement at 70 or 140, as a window manager answers in its
            // own time.
            if (c.f11 && (frames == 10 || frames == 80))
                pressF11();
            if (frames == 70) { // settled in full screen
                full = placeOf(gameWindow());
                screen.read(displayOf(gameWindow()));
            }
            // The cases that start in full screen have no way back to wait for and quit one frame
            // after the measurement.
            if (frames == 140 || (!c.f11 && frames == 71)) {
                windowed = placeOf(gameWindow());
                app->quit();
            }
        };
        eng::DesktopApp desktop(game, options);
        app = &desktop;
        ASSERT_EQ(desktop.run(), 0) << c.name;
        const std::string what =
            std::string(c.name) + (managed ? " under a window manager" : " on a bare server");
        EXPECT_EQ(full.x, display.x) << what;
        EXPECT_EQ(full.y, display.y) << what;
        EXPECT_EQ(full.width, display.w) << what;
        EXPECT_EQ(full.height, display.h) << what;
        // Fatal, because the probes index straight into the pixels: a screen that was never read
        // has width 0 and stops here.
        ASSERT_EQ(screen.width, display.w) << what;
        expectPictureBetweenBars(screen, what);
        if (c.f11) {
            EXPECT_EQ(windowed.width, 600) << what << ": the window's own size again";
            EXPECT_EQ(windowed.height, 800) << what;
        }
    }
}

// The kiosk on the title, the screen saved for a look: build/test/kiosk-WxH-bare.png (or -managed.png
// under a window manager).
TEST(FullScreenTest, TheKioskOnTheTitleForALook) {
    if (!onX11())
        GTEST_SKIP() << "needs an X server (scripts/xvfb-run-test.sh gives one)";
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    eng::HeadlessDriver driver({LV_ASSET_DIR, "", 1});
    game::AppDelegate app([] { return game::scenes::splash(); });
    eng::DesktopOptions options;
    options.kiosk = options.fullscreen = true;
    options.barColour = game::windowBarColour(LV_ASSET_DIR);
    ScreenPixels screen;
    Place place;
    bool managed = true;
    int frames = 0;
    eng::DesktopApp* window = nullptr;
    options.beforeEachFrame = [&] {
        // At 60 frames a second this is four seconds: one for the splash and about three of the
        // title, well past its zoom-out.
        if (++frames == 60 * 4) { // the title, once the splash has gone
            managed = eng::windowManagerDoesFullScreen(gameWindow());
            place = placeOf(gameWindow());
            screen.read(displayOf(gameWindow()));
            window->quit();
        }
    };
    eng::DesktopApp desktop(app, options);
    window = &desktop;
    ASSERT_EQ(desktop.run(), 0);
    // Had the hook never measured, both widths and heights would be 0 and the next two checks
    // would pass.
    ASSERT_GT(screen.width, 0);
    EXPECT_EQ(place.width, screen.width);
    EXPECT_EQ(place.height, screen.height);
    // The size and the kind of server in the name keep one run's picture from overwriting
    // another's.
    EXPECT_TRUE(screen.save(std::string(LV_ASSET_DIR) + "/../kiosk-" + std::to_string(screen.width) + "x" +
                            std::to_string(screen.height) + (managed ? "-managed" : "-bare") + ".png"));
}
