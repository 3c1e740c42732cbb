#include "game/program/Program.h"

#include "engine/app/Demo.h"
#include "engine/app/DesktopApp.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/app/Journal.h"
#include "engine/app/Trace.h"
#include "engine/audio/LateAudio.h"
#include "engine/audio/MixerAudio.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Log.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Graphics.h"
#include "engine/render/SdlRenderer.h"
#include "game/BuildSettings.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameState.h"
#include "game/app/Scenes.h"
#include "game/common/GuidedPlay.h"
#include "game/platform/HostBridge.h"
#include "game/platform/TracingHostBridge.h"
#include "game/program/Autoplay.h"
#include "game/program/ConfigFile.h"
#include "game/program/ProgramOptions.h"
#include "game/program/RandomPlayer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <malloc.h>
#include <memory>
#include <optional>
#include <sys/file.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace game {

namespace {

constexpr const char* kTag = "lollyvale";
namespace fs = std::filesystem;

bool isPack(const fs::path& folder) {
    std::error_code ignored;
    return fs::is_directory(folder / "images", ignored);
}

// The asset pack: the option, then $LOLLYVALE_ASSETS, then beside the program, then in the data folder
// seen from the program (an installed one, wherever its prefix was moved), then where it was
// installed, then where it was built.
std::string findAssets(const ProgramOptions& o) {
    if (!o.assetDir.empty())
        return o.assetDir;
    if (const char* env = std::getenv("LOLLYVALE_ASSETS"); env && *env)
        return env;
    std::error_code ignored;
    fs::path exe = fs::read_symlink("/proc/self/exe", ignored).parent_path();
    for (const fs::path& candidate :
         {exe / "assets", exe / LV_DATA_FROM_PROGRAM / "assets", fs::path(LV_INSTALLED_DATA_DIR) / "assets",
          fs::path(LV_BUILT_ASSET_DIR)}) {
        if (isPack(candidate))
            return candidate.lexically_normal().string();
    }
    return (exe / "assets").string();
}

std::string findDataDir(const ProgramOptions& o) {
    return o.dataDir.empty() ? eng::SettingsStore::defaultFolder("lollyvale") : o.dataDir;
}

uint64_t chooseSeed(const ProgramOptions& o, const eng::Journal* replay) {
    if (replay)
        return replay->seed;
    return o.hasSeed ? o.seed : eng::Random::seedFromOs() & ((1ull << 53) - 1);
}

// What a run writes besides the game itself: the trace and the journal. It is made before the engine
// and unmade after it, so that sounds stopped while the engine shuts down still reach an open trace.
class RunRecorder {
  public:
    // Closes both files; false (each failure logged once, by name) when a line could not be written.
    bool close() {
        bool traced = trace_.close();
        bool journalled = journal_.close();
        return traced && journalled;
    }

    bool open(const ProgramOptions& o, eng::Engine& engine, uint64_t seed) {
        eng::Director& director = engine.director();
        if (!o.tracePath.empty()) {
            if (!trace_.open(o.tracePath)) {
                std::fprintf(stderr, "lollyvale: cannot write the trace %s\n", o.tracePath.c_str());
                return false;
            }
            trace_.setClock([&director] { return director.getTime(); });
            engine.wrapAudio([this](std::unique_ptr<eng::Audio> inner) {
                return std::make_unique<eng::TracingAudio>(std::move(inner), trace_);
            });
            engine.random().setObserver(
                [this](uint32_t value) { trace_.line("random " + std::to_string(value)); });
            hostBridge_ = std::make_unique<TracingHostBridge>(activeHostBridge(), trace_);
            scopedBridge_ = std::make_unique<ScopedHostBridge>(*hostBridge_);
        }
        if (!o.recordPath.empty()) {
            if (!journal_.open(o.recordPath, seed)) {
                std::fprintf(stderr, "lollyvale: cannot write the journal %s\n", o.recordPath.c_str());
                return false;
            }
            director.setInputObserver([this](const eng::InputEvent& e) { journal_.write(e); });
        }
        director.setSceneObserver(
            [this](eng::Scene* scene) { trace_.line("scene " + eng::sceneName(scene)); });
        return true;
    }

  private:
    eng::TraceWriter trace_;
    eng::JournalWriter journal_;
    std::unique_ptr<TracingHostBridge> hostBridge_;
    std::unique_ptr<ScopedHostBridge> scopedBridge_;
};

bool loadReplay(const ProgramOptions& o, std::unique_ptr<eng::Journal>& out) {
    if (o.replayPath.empty())
        return true;
    auto journal = std::make_unique<eng::Journal>();
    std::string error;
    if (!eng::Journal::load(o.replayPath, *journal, error)) {
        std::fprintf(stderr, "lollyvale: cannot replay %s: %s\n", o.replayPath.c_str(), error.c_str());
        return false;
    }
    out = std::move(journal);
    return true;
}

// Guided play and tap-to-move, set at launch. Guided play's one voice at a time wraps the audio after
// the trace, so that the trace shows when each voice really plays.
void applyWaysOfPlay(const ProgramOptions& o, eng::Engine& engine) {
    Tap_To_Move = o.tapToMove;
    Guided_Play = o.guided;
    if (!o.guided)
        return;
    engine.wrapAudio([](std::unique_ptr<eng::Audio> inner) {
        return std::make_unique<OneVoiceAtATime>(std::move(inner), OneVoiceAtATime::gameHooks());
    });
}

// Frame times of a run that draws every frame, for the start-up and smoothness figures.
class FrameTimer {
  public:
    // `ticking`, when given, is the part of the frame spent in the game's ticks (the rest is drawing).
    void frameDone(std::chrono::steady_clock::duration took, const eng::Director& director, bool complete,
                   std::optional<std::chrono::steady_clock::duration> ticking = std::nullopt) {
        double ms = std::chrono::duration<double, std::milli>(took).count();
        if (ms > 33.0 && slow_.size() < kSlowFramesKept) {
            std::string scene = eng::sceneName(director.getRunningScene());
            if (director.isInTransition())
                scene += ", fading in";
            std::string line =
                std::to_string(frames_.size() + 1) + " (" + scene + ") " + std::to_string(ms) + " ms";
            if (ticking)
                line += " (ticks " +
                        std::to_string(std::chrono::duration<double, std::milli>(*ticking).count()) + " ms)";
            slow_.emplace_back(ms, line);
        }
        if (firstFrameRealtimeNs_ == 0 && complete) { // the first frame that shows everything
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            firstFrameRealtimeNs_ = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
        }
        frames_.push_back(ms);
    }
    void report() const {
        if (frames_.empty())
            return;
        std::vector<double> sorted = frames_;
        std::sort(sorted.begin(), sorted.end());
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("first-frame-realtime-ns %lld\nframes %zu\nframe-median-ms %.3f\nframe-p99-ms %.3f\n"
                    "frame-longest-ms %.3f\nframes-over-33ms %zu\npeak-memory-mb %.1f\n",
                    firstFrameRealtimeNs_, sorted.size(), sorted[sorted.size() / 2],
                    sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)], sorted.back(),
                    static_cast<size_t>(
                        std::count_if(sorted.begin(), sorted.end(), [](double t) { return t > 33.0; })),
                    usage.ru_maxrss / 1024.0);
        // The longest first.
        std::vector<std::pair<double, std::string>> slow = slow_;
        std::sort(slow.begin(), slow.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (size_t i = 0; i < slow.size() && i < kSlowFramesShown; ++i)
            std::printf("slow-frame %s\n", slow[i].second.c_str());
    }

  private:
    std::vector<double> frames_;
    static constexpr size_t kSlowFramesKept = 20000, kSlowFramesShown = 500;
    std::vector<std::pair<double, std::string>> slow_;
    long long firstFrameRealtimeNs_ = 0;
};

// The hands that play a run besides the user's: a journal played back and the autoplay. Called
// before every frame, in a window and headless alike; `lifeCycle` takes a trip to the background (true)
// or back.
class RunHands {
  public:
    RunHands(const ProgramOptions& o, const eng::Journal* replay, eng::Director& director, uint64_t seed)
        : director_(director), autoplay_(director, AutoplayStyle{seed, o.autoplayMistakes}),
          autoplayOn_(o.autoplay) {
        if (replay)
            player_ = std::make_unique<eng::JournalPlayer>(*replay);
    }
    void act(const std::function<void(bool background)>& lifeCycle) {
        if (player_)
            player_->deliverDue(
                director_.getFrameCount(), [this](const eng::InputEvent& e) { director_.deliver(e); },
                lifeCycle);
        if (autoplayOn_)
            autoplay_.act();
    }
    bool replaying() const { return player_ != nullptr; }
    uint64_t lastFrame() const { return player_ ? player_->lastFrame() : 0; }

  private:
    eng::Director& director_;
    std::unique_ptr<eng::JournalPlayer> player_;
    Autoplay autoplay_;
    bool autoplayOn_;
};

// What the title's back key does: it ends the program, but not in kiosk mode.
std::function<void()> endOfProgram(const ProgramOptions& o, std::function<void()> end) {
    if (o.kiosk)
        return {};
    return [end = std::move(end)] {
        eng::log::info(kTag, "the back key on the title ends the game");
        end();
    };
}

} // namespace

eng::Color4B windowBarColour(const std::string& assetDir) {
    // The board's meadow, taken down to a quiet shade; a deep plum without a pack.
    eng::Color4B colour{58, 44, 72, 255};
    SDL_Surface* loaded = IMG_Load((assetDir + "/images/LS_Bg.png").c_str());
    SDL_Surface* picture = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (picture && picture->w > 0 && picture->h > 0) {
        double sum[3] = {0, 0, 0};
        for (int y = 0; y < picture->h; ++y) {
            const auto* row =
                static_cast<const uint8_t*>(picture->pixels) + static_cast<ptrdiff_t>(y) * picture->pitch;
            for (int x = 0; x < picture->w; ++x)
                for (int c = 0; c < 3; ++c)
                    sum[c] += row[4 * x + c];
        }
        double pixels = static_cast<double>(picture->w) * picture->h;
        colour = {static_cast<uint8_t>(sum[0] / pixels * 0.45), static_cast<uint8_t>(sum[1] / pixels * 0.45),
                  static_cast<uint8_t>(sum[2] / pixels * 0.45), 255};
    }
    SDL_FreeSurface(picture);
    SDL_FreeSurface(loaded);
    return colour;
}

namespace {

long long realtimeNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

int playHeadless(const ProgramOptions& o, RunRecorder& recorder) {
    if (o.timing)
        std::printf("phase-start-ns %lld\n", realtimeNs());
    std::unique_ptr<eng::Journal> replay;
    if (!loadReplay(o, replay))
        return 2;
    uint64_t seed = chooseSeed(o, replay.get());
    eng::HeadlessOptions headless;
    headless.assetDir = findAssets(o);
    headless.dataDir = findDataDir(o);
    headless.seed = seed;
    eng::HeadlessDriver driver(headless);
    driver.sounds().setKeepsLog(false); // the trace is where a run's sounds are written
    bool ended = false;                 // the title's back key
    DesktopHostBridge host(endOfProgram(o, [&ended] { ended = true; }));
    ScopedHostBridge hostInstalled(host);
    if (!recorder.open(o, driver.engine(), seed))
        return 2;
    applyWaysOfPlay(o, driver.engine());
    eng::log::info(kTag, "headless run, seed ", seed, ", assets ", headless.assetDir);

    if (o.timing)
        std::printf("phase-engine-ns %lld\n", realtimeNs());
    AppDelegate app([] { return scenes::splash(); });
    driver.launch(app);
    if (o.timing)
        std::printf("phase-launched-ns %lld\n", realtimeNs());
    RunHands hands(o, replay.get(), driver.director(), seed);
    std::unique_ptr<RandomPlayer> monkey;
    if (o.hasMonkey)
        monkey = std::make_unique<RandomPlayer>(driver, o.monkeySeed);

    double seconds = o.seconds > 0 ? o.seconds : hands.replaying() ? (hands.lastFrame() + 60) / 60.0 : 60.0;
    int frames = eng::HeadlessDriver::framesFor(seconds);
    int shotEvery =
        o.screenshotDir.empty() ? 0 : std::max(1, eng::HeadlessDriver::framesFor(o.screenshotEvery));
    if (shotEvery) {
        std::error_code ignored;
        fs::create_directories(o.screenshotDir, ignored);
    }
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
            if (!driver.captureFrame(o.screenshotDir + name))
                eng::log::warn(kTag, "could not write ", o.screenshotDir, name);
        }
        if (o.realtime)
            std::this_thread::sleep_until(
                start + std::chrono::microseconds(static_cast<int64_t>((f + 1) * 1e6 / 60)));
    }
    eng::log::info(kTag, "played ", driver.time(), " s");
    timer.report();
    return 0;
}

// The trace and the journal outlive the engine; a run whose files could not be written fails.
int runHeadless(const ProgramOptions& o) {
    RunRecorder recorder;
    int code = playHeadless(o, recorder);
    return recorder.close() || code != 0 ? code : 1;
}

// A second copy started while one runs (a child clicking the icon twice) says so and stops.
class SingleInstance {
  public:
    bool acquire(const std::string& folder) {
        std::error_code ignored;
        fs::create_directories(folder, ignored);
        fd_ = ::open((folder + "/lollyvale.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0)
            return true; // no writable folder: nothing to guard with; the game goes on
        return ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    ~SingleInstance() {
        if (fd_ >= 0)
            ::close(fd_);
    }

  private:
    int fd_ = -1;
};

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

int playWindow(const ProgramOptions& o, RunRecorder& recorder) {
    if (!hasDisplay()) {
        std::fprintf(stderr,
                     "lollyvale: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set);\n"
                     "           run it on a desktop, or use --headless\n");
        return 1;
    }
    std::unique_ptr<eng::Journal> replay;
    if (!loadReplay(o, replay))
        return 2;
    uint64_t seed = chooseSeed(o, replay.get());
    eng::EngineConfig config;
    config.assetDir = findAssets(o);
    config.dataDir = findDataDir(o);
    config.seed = seed;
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
    DesktopHostBridge host(endOfProgram(o, [&window] {
        if (window)
            window->quit();
    }));
    ScopedHostBridge hostInstalled(host);
    if (!recorder.open(o, engine, seed))
        return 2;
    applyWaysOfPlay(o, engine);
    eng::log::info(kTag, "seed ", seed, ", assets ", engine.assets().root());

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
    RunHands hands(o, replay.get(), engine.director(), seed);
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

int runWindow(const ProgramOptions& o) {
    RunRecorder recorder;
    int code = playWindow(o, recorder);
    return recorder.close() || code != 0 ? code : 1;
}

} // namespace

int runProgram(int argc, const char* const* argv) {
    // The picture decoders' threads would each keep a heap of their own; one shared heap keeps the
    // memory of a long run small.
#if defined(M_ARENA_MAX) // an allocator with heaps per thread
    mallopt(M_ARENA_MAX, 1);
#endif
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
    if (options.headless)
        return runHeadless(options);
    SingleInstance instance;
    if (!instance.acquire(findDataDir(options))) {
        std::fprintf(stderr, "lollyvale: the game is already running\n");
        return 1;
    }
    return runWindow(options);
}

} // namespace game
