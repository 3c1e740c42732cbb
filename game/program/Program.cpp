#include "game/program/Program.h"

#include "engine/app/Demo.h"
#include "engine/app/DesktopApp.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/audio/LateAudio.h"
#include "engine/audio/MixerAudio.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Log.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Graphics.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/SdlRenderer.h"
#include "game/BuildSettings.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameState.h"
#include "game/app/Scenes.h"
#include "game/program/ConfigFile.h"
#include "game/program/FrameTimer.h"
#include "game/program/ProgramOptions.h"
#include "game/program/RandomPlayer.h"
#include "game/program/RunSetup.h"
#include "game/program/SingleInstance.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <malloc.h>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace game {

namespace {

constexpr const char* kTag = "lollyvale";

} // namespace

eng::Color4B windowBarColour(const std::string& assetDir) {
    // The board's meadow, taken down to a quiet shade; a deep plum without a pack.
    eng::Color4B colour{58, 44, 72, 255};
    std::shared_ptr<eng::DecodedPicture> picture = eng::decodePicture(assetDir + "/images/LS_Bg.png");
    if (!picture->rgba.empty()) {
        double sum[3] = {0, 0, 0};
        for (size_t at = 0; at < picture->rgba.size(); at += 4)
            for (int c = 0; c < 3; ++c)
                sum[c] += picture->rgba[at + static_cast<size_t>(c)];
        double pixels = static_cast<double>(picture->width) * picture->height;
        colour = {static_cast<uint8_t>(sum[0] / pixels * 0.45), static_cast<uint8_t>(sum[1] / pixels * 0.45),
                  static_cast<uint8_t>(sum[2] / pixels * 0.45), 255};
    }
    return colour;
}

namespace {

// Headless: the game as fast as the machine allows (or paced to the wall clock), for the tests, the
// replays, the screenshots and the figures.
int playHeadless(const ProgramOptions& o, RunSetup& run) {
    eng::HeadlessOptions headless;
    headless.assetDir = run.assetDir();
    headless.dataDir = run.dataDir();
    headless.seed = run.seed();
    headless.language = run.engineLanguage();
    eng::HeadlessDriver driver(headless);
    driver.sounds().setKeepsLog(false); // the trace is where a run's sounds are written
    bool ended = false;                 // the title's back key
    RunHost host(o, run, [&ended] { ended = true; });
    if (!run.equip(driver.engine()))
        return 2;
    eng::log::info(kTag, "headless run, seed ", run.seed(), ", assets ", run.assetDir(), ", language ",
                   run.language().code);

    if (o.timing)
        std::printf("phase-engine-ns %lld\n", realtimeNs());
    AppDelegate app([] { return scenes::splash(); });
    driver.launch(app);
    if (o.timing)
        std::printf("phase-launched-ns %lld\n", realtimeNs());
    RunHands hands(o, run, driver.director());
    std::unique_ptr<RandomPlayer> monkey;
    if (o.hasMonkey)
        monkey = std::make_unique<RandomPlayer>(driver, o.monkeySeed);

    double seconds = o.seconds > 0 ? o.seconds : hands.replaying() ? (hands.lastFrame() + 60) / 60.0 : 60.0;
    int frames = eng::HeadlessDriver::framesFor(seconds);
    int shotEvery =
        o.screenshotDir.empty() ? 0 : std::max(1, eng::HeadlessDriver::framesFor(o.screenshotEvery));
    if (shotEvery) {
        std::error_code ignored;
        std::filesystem::create_directories(o.screenshotDir, ignored);
    }
    bool shotsFailed = false; // a run asked for pictures it did not get fails
    auto start = std::chrono::steady_clock::now();
    FrameTimer timer;
    if (o.timing) // frames as the window draws them: pictures still decoding join when they are ready
        eng::Graphics::get().renderer().setWaitForPictures(false);
    auto lifeCycle = [&](bool background) {
        background ? driver.enterBackground() : driver.enterForeground();
    };
    for (int f = 0; f < frames && !ended; ++f) {
        auto frameStart = std::chrono::steady_clock::now();
        hands.act(lifeCycle);
        if (monkey)
            monkey->act();
        driver.step();
        if (o.timing) {
            auto ticked = std::chrono::steady_clock::now();
            driver.drawFrame();
            timer.frameDone(std::chrono::steady_clock::now() - frameStart, driver.director(),
                            eng::Graphics::get().renderer().picturesLeftOut() == 0, ticked - frameStart);
        }
        if (shotEvery && (f + 1) % shotEvery == 0) {
            char name[64];
            std::snprintf(name, sizeof name, "/frame-%06d.png", f + 1);
            if (!driver.captureFrame(o.screenshotDir + name)) {
                eng::log::warn(kTag, "could not write ", o.screenshotDir, name);
                shotsFailed = true;
            }
        }
        if (o.realtime)
            std::this_thread::sleep_until(
                start + std::chrono::microseconds(static_cast<int64_t>((f + 1) * 1e6 / 60)));
    }
    eng::log::info(kTag, "played ", driver.time(), " s");
    timer.report();
    return shotsFailed ? 1 : 0;
}

// A desktop session names its display; SDL_VIDEODRIVER may name another real one (a console).
bool hasDisplay() {
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    if (set("DISPLAY") || set("WAYLAND_DISPLAY"))
        return true;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && *driver && std::string(driver) != "dummy" && std::string(driver) != "offscreen";
}

// A window for a child to play in. The window's loop is the engine's; what the game does in each of
// its turns is in the callbacks of `desktop`.
int playWindow(const ProgramOptions& o, RunSetup& run) {
    eng::EngineConfig config;
    config.assetDir = run.assetDir();
    config.dataDir = run.dataDir();
    config.seed = run.seed();
    config.language = run.engineLanguage();
    // The bars' colour comes from a picture of the board: it is worked out while the window opens.
    std::future<eng::Color4B> barColour = std::async(std::launch::async, windowBarColour, config.assetDir);
    eng::Engine engine(std::move(config));
    // The sound device opens once the first frame is shown (see afterFirstFrame below).
    eng::LateAudio* lateAudio = nullptr;
    if (o.mute) {
        engine.setAudio(std::make_unique<eng::RecordingAudio>(eng::RecordingAudio::Keeps::NoLog));
    } else {
        auto late = std::make_unique<eng::LateAudio>([] { return eng::createSystemAudio(); });
        lateAudio = late.get();
        engine.setAudio(std::move(late));
    }
    eng::DesktopApp* window = nullptr;
    RunHost host(o, run, [&window] {
        if (window)
            window->quit();
    });
    if (!run.equip(engine))
        return 2;
    eng::log::info(kTag, "seed ", run.seed(), ", assets ", engine.assets().root(), ", language ",
                   run.language().code, run.language().from.empty() ? "" : " (" + run.language().from + ")");

    eng::DesktopOptions desktop;
    desktop.softwareRenderer = o.softwareRenderer;
    desktop.letterbox = !o.stretch;
    desktop.barColourSource = [&barColour] { return barColour.get(); };
    std::future<bool> fontsLoaded;
    desktop.afterFirstFrame = [lateAudio, &fontsLoaded] {
        if (lateAudio)
            lateAudio->startOpening();
        fontsLoaded =
            std::async(std::launch::async, [] { return eng::fontLibraryReady(); }); // the title's words
    };
    desktop.fullscreen = o.fullscreen;
    desktop.windowWidth = o.windowWidth;
    desktop.windowHeight = o.windowHeight;
    desktop.kiosk = o.kiosk;
    if (o.demo) {
        eng::DemoApplication demo;
        return eng::DesktopApp(demo, desktop).run();
    }
    AppDelegate app([] { return scenes::splash(); });
    RunHands hands(o, run, engine.director());
    desktop.ignoreInput = hands.replaying(); // the journal's hands, not the user's
    desktop.beforeEachFrame = [&] {
        hands.act([&](bool background) {
            background ? app.applicationDidEnterBackground() : app.applicationWillEnterForeground();
        });
    };
    FrameTimer timer;
    auto opened = std::chrono::steady_clock::now();
    if (o.timing)
        desktop.afterEachFrame = [&timer, &engine, &o, &window, opened](double seconds, bool complete) {
            timer.frameDone(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                std::chrono::duration<double>(seconds)),
                            engine.director(), complete);
            if (o.seconds > 0 && window &&
                std::chrono::steady_clock::now() - opened > std::chrono::duration<double>(o.seconds))
                window->quit();
        };
    eng::DesktopApp desktopApp(app, desktop);
    window = &desktopApp;
    int code = desktopApp.run();
    timer.report();
    return code;
}

// Either run, in the same set-up; the trace and the journal outlive the engine, and a run whose files
// could not be written fails.
int runGame(const ProgramOptions& o, int (*play)(const ProgramOptions&, RunSetup&)) {
    RunSetup run(o);
    return run.finish(run.prepare() ? play(o, run) : 2);
}

} // namespace

int runProgram(int argc, const char* const* argv) {
    // The picture decoders' threads would each keep a heap of their own; one shared heap keeps the
    // memory of a long run small.
    mallopt(M_ARENA_MAX, 1);
    // Pictures come and go by the megabyte. Left to itself, the allocator raises the size it maps from
    // the system to the largest block freed so far, and then serves pictures from the heap, where their
    // freed space stays with the process; a fixed size hands every picture's memory back when it goes.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    ProgramOptions options;
    std::string error;
    std::vector<std::string> warnings;
    bool parsed = parseWithConfiguration(argc, argv, configurationFiles(), options, error, warnings);
    for (const std::string& warning : warnings)
        std::fprintf(stderr, "lollyvale: %s\n", warning.c_str());
    if (!parsed) {
        std::fprintf(stderr, "lollyvale: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(programUsage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("lollyvale %s\n", build::kVersion);
        return 0;
    }
    resetGameStateToProcessStart();
    if (options.headless) {
        if (options.timing)
            std::printf("phase-start-ns %lld\n", realtimeNs());
        return runGame(options, playHeadless);
    }
    SingleInstance instance;
    if (!instance.acquire(findDataDir(options))) {
        std::fprintf(stderr, "lollyvale: the game is already running\n");
        return 1;
    }
    if (!hasDisplay()) {
        std::fprintf(stderr,
                     "lollyvale: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set);\n"
                     "           run it on a desktop, or use --headless\n");
        return 1;
    }
    return runGame(options, playWindow);
}

} // namespace game
