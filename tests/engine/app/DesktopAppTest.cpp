// The desktop loop on SDL's dummy video driver: window input reaches the game as touches and keys.
#include "engine/app/DesktopApp.h"

#include "engine/app/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace eng {
namespace {

TEST(WebAddressTest, OnlyPlainHttpHttpsAndFileAddressesOpen) {
    // web is the answer expected from isWebAddress and opens the one from isOpenableAddress. The
    // two file rows that open show the difference: they may be opened but are no web addresses.
    struct Case {
        const char* url;
        bool web, opens;
    };
    const Case cases[] = {
        {"https://example.org/lollyvale/privacy", true, true},
        {"http://example.org", true, true},
        {"HTTPS://EXAMPLE.ORG/", true, true},
        {"", false, false},
        {"file:///usr/share/lollyvale/privacy.html", false, true},
        {"FILE:///etc/passwd", false, true},
        {"file:///", false, false},
        {"file:////etc", false, false},
        {"file://host/share/page.html", false, false},
        {"file:///a b.html", false, false},
        {"file:///a\"; rm -rf ~", false, false},
        {"javascript:alert(1)", false, false},
        {"https://", false, false},
        {"https:///path", false, false},
        {"https://example.org/a b", false, false},
        {"https://example.org/\"; rm -rf ~", false, false},
        {"https://example.org/\nnext", false, false},
        {"ftp://example.org", false, false},
        {" https://example.org", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isWebAddress(c.url), c.web) << c.url;
        EXPECT_EQ(isOpenableAddress(c.url), c.opens) << c.url;
    }
}

// A game whose first scene records what it hears, and injects window input once it runs.
class ProbeGame : public Application {
  public:
    explicit ProbeGame(SDL_Point mouse) : mouse_(mouse) {}

    bool applicationDidFinishLaunching() override {
        auto scene = Scene::create();
        auto touches = make<TouchListener>();
        touches->onTouchBegan = [this](const Touch& t) {
            began.push_back(t.getLocation());
            ids.push_back(t.id);
            return true;
        };
        touches->onTouchEnded = [this](const Touch& t) { ended.push_back(t.getLocation()); };
        scene->addListener(touches);
        auto keys = make<KeyListener>();
        keys->onKeyPressed = [this](KeyCode key) { pressed.push_back(key); };
        keys->onKeyReleased = [this](KeyCode key) { released.push_back(key); };
        scene->addListener(keys);
        // Input is pushed from a scheduled call, not from the launch itself, so the scene and its
        // listeners are in place when the events are handled.
        scene->scheduleOnce([this](float) { inject(); }, 0, "inject");
        Engine::get().director().runWithScene(scene);
        // The address is tried during launch, so a test that wants another one must set url before
        // it runs the app.
        refusedUrl = !Engine::get().openUrl(url);
        return true;
    }
    void applicationDidEnterBackground() override { ++backgrounds; }
    void applicationWillEnterForeground() override { ++foregrounds; }

    // Puts the events into SDL's queue in a fixed order, mouse before finger. The tests rely on
    // it: with both touches accepted, began[0] is the mouse and began[1] the finger. SDL_PushEvent
    // copies the event, so one local variable can be changed and pushed again.
    void inject() const {
        SDL_Event down{};
        down.type = SDL_MOUSEBUTTONDOWN;
        down.button.button = SDL_BUTTON_LEFT;
        down.button.x = mouse_.x;
        down.button.y = mouse_.y;
        SDL_PushEvent(&down);
        SDL_Event up = down;
        up.type = SDL_MOUSEBUTTONUP;
        SDL_PushEvent(&up);

        SDL_Event finger{};
        finger.type = SDL_FINGERDOWN;
        finger.tfinger.fingerId = 77;
        // SDL gives finger positions as fractions of the window, not as points. In a 384 × 512
        // window this is the point 192, 384, which is 384, 256 in the design, where y counts up
        // from the bottom.
        finger.tfinger.x = 0.5f;
        finger.tfinger.y = 0.75f;
        SDL_PushEvent(&finger);
        finger.type = SDL_FINGERUP;
        SDL_PushEvent(&finger);

        // Both keys are expected to arrive as KeyCode::Back, so each list of keys ends up with two
        // entries.
        for (SDL_Keycode sym : {SDLK_ESCAPE, SDLK_AC_BACK}) {
            SDL_Event key{};
            key.type = SDL_KEYDOWN;
            key.key.keysym.sym = sym;
            SDL_PushEvent(&key);
            key.type = SDL_KEYUP;
            SDL_PushEvent(&key);
        }

        SDL_Event window{};
        window.type = SDL_WINDOWEVENT;
        window.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        SDL_PushEvent(&window);
        SDL_PushEvent(&window); // a second loss is not a second trip to the background
        window.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        SDL_PushEvent(&window);
    }

    std::vector<Vec2> began, ended;
    // Filled together with began, so the same index means the same touch.
    std::vector<int> ids;
    std::vector<KeyCode> pressed, released;
    int backgrounds = 0, foregrounds = 0;
    std::string url = "javascript:alert(1)"; // asked to open at launch
    bool refusedUrl = false;

  private:
    SDL_Point mouse_;
};

TEST(DesktopAppTest, WindowInputReachesTheGameInDesignPoints) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    // mouse is in window points with y counted down from the top; the design points lie in 768 ×
    // 1024 with y counted up from the bottom. In the first row the scale is 2, so 96, 128 becomes
    // 192 and 1024 - 256 = 768.
    struct Case {
        bool letterbox;
        int windowWidth, windowHeight;
        SDL_Point mouse;
        bool mouseInBar;
        Vec2 mouseDesign, fingerDesign;
    };
    // The bars follow from the window's size: 600 wide leaves 600 - 384 = 216 points, 108 on each
    // side, and 768 high leaves 256, 128 above and below. In the tall window the finger is at y
    // 576, which is 448 below the picture's top, or 896 in the design, and so 1024 - 896 = 128.
    const Case cases[] = {
        // Stretched: the window is the design area at half size.
        {false, 384, 512, {96, 128}, false, {192, 768}, {384, 256}},
        // Letterboxed in a wide window: 108-point bars left and right.
        {true, 600, 512, {108 + 96, 128}, false, {192, 768}, {384, 256}},
        // A press on a bar, even its last point beside the picture, is no touch.
        {true, 600, 512, {60, 128}, true, {}, {384, 256}},
        {true, 600, 512, {107, 300}, true, {}, {384, 256}},
        // Letterboxed in a tall window: 128-point bars above and below.
        {true, 384, 768, {96, 127}, true, {}, {384, 128}},
        {true, 384, 768, {96, 128}, false, {192, 1024}, {384, 128}},
        // Stretched, asked for far beyond the dummy display (1024 × 768): a square window as tall as the
        // display.
        {false, 16384, 16384, {96, 128}, false, {96, 1024 - 128 * 1024 / 768.0f}, {384, 256}},
    };
    // Driver and game are made anew for each row, so the recorded touches and counters start from
    // nothing.
    for (const Case& c : cases) {
        HeadlessDriver driver;
        ProbeGame game(c.mouse);
        DesktopOptions options;
        options.softwareRenderer = true;
        options.letterbox = c.letterbox;
        options.windowWidth = c.windowWidth;
        options.windowHeight = c.windowHeight;
        // The frame limit ends the loop, as nothing in this test asks the window to quit. It has
        // to leave enough frames after the injection for the events to be handled.
        options.maxFrames = 12;
        SCOPED_TRACE(testing::Message() << c.windowWidth << "x" << c.windowHeight << " letterbox "
                                        << c.letterbox << " mouse " << c.mouse.x << "," << c.mouse.y);
        ASSERT_EQ(DesktopApp(game, options).run(), 0);
        // The finger is at half the width and three quarters of the height, which lies inside the
        // picture in every row, so it still counts when the mouse press falls on a bar.
        size_t touches = c.mouseInBar ? 1 : 2;
        // This has to be an ASSERT: the checks below read began[0] and began.back(), which must
        // not be touched when the list is empty.
        ASSERT_EQ(game.began.size(), touches);
        EXPECT_EQ(game.ended.size(), touches);
        if (!c.mouseInBar) {
            EXPECT_NEAR(game.began[0].x, c.mouseDesign.x, 0.01);
            EXPECT_NEAR(game.began[0].y, c.mouseDesign.y, 0.01);
            EXPECT_NE(game.ids[0], game.ids[1]); // the finger is a touch of its own
        }
        // The finger is the last touch either way: the second after a mouse press on the picture,
        // the only one after a press on a bar.
        EXPECT_NEAR(game.began.back().x, c.fingerDesign.x, 0.01);
        EXPECT_NEAR(game.began.back().y, c.fingerDesign.y, 0.01);
        EXPECT_EQ(game.pressed, (std::vector<KeyCode>{KeyCode::Back, KeyCode::Back}));
        EXPECT_EQ(game.released, (std::vector<KeyCode>{KeyCode::Back, KeyCode::Back}));
        EXPECT_EQ(game.backgrounds, 1);
        EXPECT_EQ(game.foregrounds, 1);
        EXPECT_TRUE(game.refusedUrl);
        // The window's renderer is gone with the window; drawing falls back to the in-memory surface.
        EXPECT_FALSE(Graphics::get().hasRenderer());
        // The frame has the design's full size with four bytes a pixel, whatever the window
        // measured.
        EXPECT_EQ(driver.readFrame().size(), 768u * 1024 * 4);
    }
}

TEST(DesktopAppTest, AKioskOpensNoAddressAtAll) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    HeadlessDriver driver;
    ProbeGame game({10, 10});
    // This address is of the same form as one that opens in the table above, so the refusal has to
    // come from kiosk mode and not from the address check.
    game.url = "file:///usr/share/lollyvale/privacy.html";
    DesktopOptions options;
    options.softwareRenderer = true;
    options.kiosk = true;
    options.windowWidth = 384;
    options.windowHeight = 512;
    options.maxFrames = 3;
    std::vector<std::string> logged;
    log::Sink previous =
        log::setSink([&logged](LogLevel, const std::string& tag, const std::string& message) {
            logged.push_back(tag + ": " + message);
        });
    int status = DesktopApp(game, options).run();
    // The old sink goes back before any ASSERT can leave the test, because the temporary one
    // writes into the local list logged.
    log::setSink(previous);
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(game.refusedUrl);
    // A refusal alone would not show its reason, so the exact log line, tag included, is looked
    // for as well.
    EXPECT_NE(std::find(logged.begin(), logged.end(), "Desktop: kiosk mode: not opening " + game.url),
              logged.end());
}

} // namespace
} // namespace eng
