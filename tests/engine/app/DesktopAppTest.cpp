// The desktop loop on SDL's dummy video driver: window input reaches the game as touches and keys.
#include "engine/app/DesktopApp.h"

#include "engine/app/HeadlessDriver.h"
#include "engine/render/Graphics.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace eng {
namespace {

TEST(WebAddressTest, OnlyPlainHttpAndHttpsAddressesOpen) {
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://example.org/lollyvale/privacy", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG/", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.org/a b", false},
        {"https://example.org/\"; rm -rf ~", false},
        {"https://example.org/\nnext", false},
        {"ftp://example.org", false},
        {" https://example.org", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isWebAddress(c.url), c.opens) << c.url;
}

// A game whose first scene records what it hears, and injects window input once it runs.
class ProbeGame : public Application {
  public:
    bool applicationDidFinishLaunching() override {
        auto scene = Scene::create();
        auto touches = make<TouchListener>();
        touches->onTouchBegan = [this](const Touch& t) {
            began.push_back(t.getLocation());
            return true;
        };
        touches->onTouchEnded = [this](const Touch& t) { ended.push_back(t.getLocation()); };
        scene->addListener(touches);
        auto keys = make<KeyListener>();
        keys->onKeyReleased = [this](KeyCode key) { released.push_back(key); };
        scene->addListener(keys);
        scene->scheduleOnce([](float) { inject(); }, 0, "inject");
        Engine::get().director().runWithScene(scene);
        refusedFileUrl = !Engine::get().openUrl("file:///etc/passwd");
        return true;
    }
    void applicationDidEnterBackground() override { ++backgrounds; }
    void applicationWillEnterForeground() override { ++foregrounds; }

    static void inject() {
        SDL_Event down{};
        down.type = SDL_MOUSEBUTTONDOWN;
        down.button.button = SDL_BUTTON_LEFT;
        down.button.x = 96; // a quarter across a 384-point-wide window
        down.button.y = 128;
        SDL_PushEvent(&down);
        SDL_Event up = down;
        up.type = SDL_MOUSEBUTTONUP;
        SDL_PushEvent(&up);
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&key);
        key.type = SDL_KEYUP;
        SDL_PushEvent(&key);
    }

    std::vector<Vec2> began, ended;
    std::vector<KeyCode> released;
    int backgrounds = 0, foregrounds = 0;
    bool refusedFileUrl = false;
};

TEST(DesktopAppTest, MouseAndEscapeReachTheGameInDesignPoints) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    HeadlessDriver driver;
    ProbeGame game;
    DesktopOptions options;
    options.softwareRenderer = true;
    options.windowWidth = 384;
    options.windowHeight = 512;
    options.maxFrames = 12;
    ASSERT_EQ(DesktopApp(game, options).run(), 0);
    ASSERT_EQ(game.began.size(), 1u);
    EXPECT_FLOAT_EQ(game.began[0].x, 192); // window (96, 128) of 384 × 512 …
    EXPECT_FLOAT_EQ(game.began[0].y, 768); // … is design (192, 1024 − 256)
    EXPECT_EQ(game.ended.size(), 1u);
    EXPECT_EQ(game.released, std::vector<KeyCode>{KeyCode::Back});
    EXPECT_TRUE(game.refusedFileUrl);
    // The window's renderer is gone with the window; drawing falls back to the in-memory surface.
    EXPECT_FALSE(Graphics::get().hasRenderer());
    EXPECT_EQ(driver.readFrame().size(), 768u * 1024 * 4);
}

} // namespace
} // namespace eng
