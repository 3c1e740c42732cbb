// One frame of a busy scene drawn by the engine, against raw SDL_RenderGeometry of the same batches.
//
// The scene: a full-screen background, 200 sprites with rotation, scale and tint, two particle
// systems of 200 particles and 20 labels, at 768 × 1024 on SDL's software renderer. The raw run
// replays the very vertex batches the engine sent in its last frame, so the difference is the
// engine's own work: walking the tree, ordering, transforming and batching. EngineVsRaw alternates
// the two frame by frame and reports both medians and their ratio.
#include "engine/app/HeadlessDriver.h"
#include "engine/render/Graphics.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace eng;

// BusyScene builds its scene and runs it for five seconds in its constructor; after that nothing
// steps it, so each timed frame draws the same state. captureBatches records one such frame
// through the renderer's batch observer, engineFrame draws it through the engine and rawFrame
// replays the recording. Both end in finish(), so their times cover completed drawing. The
// recording keeps plain texture pointers and must be used while its BusyScene is alive.
Ptr<Texture> gradient(int width, int height, Color4B a, Color4B b, bool round) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Runs from 0 in the top row to just under 1: with a height of 64 the last row gets
            // 63/64, so colour b is approached but not reached.
            float t = static_cast<float>(y) / static_cast<float>(height);
            // Pixel centres are mapped to -1..1, which keeps the disc symmetric: at width 64 the
            // outer columns give -0.984 and +0.984.
            float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(width) * 2 - 1;
            float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(height) * 2 - 1;
            uint8_t* p = &pixels[static_cast<size_t>(y * width + x) * 4];
            p[0] = static_cast<uint8_t>(a.r + (b.r - a.r) * t);
            p[1] = static_cast<uint8_t>(a.g + (b.g - a.g) * t);
            p[2] = static_cast<uint8_t>(a.b + (b.b - a.b) * t);
            // Opaque up to distance 0.75 from the centre, then fading to nothing at 1; distance
            // 0.9 gives 0.4. The clamp matters in the corners, where the distance passes 1 and the
            // value would be negative.
            float edge = std::clamp((1 - std::sqrt(dx * dx + dy * dy)) * 4, 0.0f, 1.0f);
            p[3] = round ? static_cast<uint8_t>(edge * 255) : 255;
        }
    return Texture::createFromPixels(pixels.data(), width, height);
}

ParticleDef particles(float angle) {
    ParticleDef def;
    def.maxParticles = 200;
    // Keep this below the 5 s that BusyScene advances, or the systems may still be filling when
    // frames are timed.
    def.life = 4;
    def.angle = angle;
    def.angleVariance = 30;
    def.speed = 60;
    def.speedVariance = 20;
    def.startColor = {1, 0.6f, 0.8f, 1};
    def.endColor = {1, 1, 1, 0.3f};
    def.startSize = 24;
    def.endSize = 12;
    def.sourcePositionVariance = {120, 40};
    return def;
}

// An accelerated renderer on a hidden window, when there is a display to open it on.
struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;

    bool open() {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        if (driver && (std::string(driver) == "dummy" || std::string(driver) == "offscreen"))
            return false;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return false;
        window = SDL_CreateWindow("bench", 0, 0, 768, 1024, SDL_WINDOW_HIDDEN);
        if (window)
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        // Also false when the window could not be created, since renderer then stays null. A
        // window without a renderer is left to the destructor.
        return renderer != nullptr;
    }
    ~Window() {
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// Waits until the renderer has really drawn (a GPU works behind the calls).
void finish(SDL_Renderer* sdl) {
    uint8_t pixel[4];
    SDL_Rect one{0, 0, 1, 1};
    // The read-back has to wait for the drawing queued before it, so one pixel is enough; the 4 is
    // the row pitch in bytes.
    SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
}

// The scene of the bench, in a headless engine (drawing on `accelerated` when given).
struct BusyScene {
    // Declared before scene, so the engine starts before Scene::create() runs and outlasts this
    // reference to the scene.
    HeadlessDriver driver;
    Ptr<Scene> scene = Scene::create();

    explicit BusyScene(SDL_Renderer* accelerated = nullptr) {
        // Must come before any texture is made, because an SDL texture works only with the
        // renderer that created it.
        if (accelerated)
            Graphics::get().setRenderer(std::make_unique<SdlRenderer>(accelerated, nullptr, Size(768, 1024)));
        driver.runScene(scene);
        Random& random = driver.random();
        auto background =
            Sprite::createWithTexture(gradient(768, 1024, {250, 220, 235, 255}, {200, 230, 255, 255}, false));
        background->setAnchorPoint({0, 0});
        scene->addChild(background, -1);
        auto candy = gradient(64, 64, {240, 80, 120, 255}, {255, 200, 90, 255}, true);
        for (int i = 0; i < 200; ++i) {
            auto sprite = Sprite::createWithTexture(candy);
            sprite->setPosition(random.range(0, 768), random.range(0, 1024));
            sprite->setRotation(random.range(0, 360));
            sprite->setScale(random.range(0.5f, 1.5f), random.range(0.5f, 1.5f));
            sprite->setColor({static_cast<uint8_t>(random.next()), static_cast<uint8_t>(random.next()), 255});
            scene->addChild(sprite);
        }
        for (float angle : {60.0f, 120.0f}) {
            auto system = ParticleSystem::createWithDef(particles(angle));
            // The two systems mirror each other about x = 384, the middle of the 768 width, as
            // their angles do about 90.
            system->setPosition(angle < 90 ? 200 : 568, 300);
            scene->addChild(system, 1);
        }
        for (int i = 0; i < 20; ++i) {
            auto label = Label::createWithTTF("Label number " + std::to_string(i), "", 28);
            // Two columns of ten, using integer division for the row: label 19 lands at x = 576, y
            // = 60 + 48 * 9 = 492.
            label->setPosition(192 + 384 * static_cast<float>(i % 2), 60 + 48 * static_cast<float>(i / 2));
            scene->addChild(label, 2);
        }
        driver.advance(5); // every particle system full
        if (const char* shot = std::getenv("LV_BENCH_SHOT"))
            driver.captureFrame(shot);
    }

    SdlRenderer& renderer() { return Graphics::get().renderer(); }
};

// One recorded draw call. Vertices and indices are copies, while the texture is borrowed and may
// be null for untextured shapes.
struct Batch {
    SDL_Texture* texture;
    SDL_BlendMode blend;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

std::vector<Batch> captureBatches(BusyScene& busy) {
    std::vector<Batch> batches;
    busy.renderer().setBatchObserver(
        [&](SDL_Texture* t, SDL_BlendMode b, const std::vector<SDL_Vertex>& v, const std::vector<int>& i) {
            batches.push_back({t, b, v, i});
        });
    busy.renderer().drawFrame(busy.driver.director());
    // The observer refers to the local vector above, so it has to be removed before this function
    // returns.
    busy.renderer().setBatchObserver(nullptr);
    return batches;
}

void engineFrame(BusyScene& busy) {
    busy.renderer().drawFrame(busy.driver.director());
    SDL_RenderFlush(busy.renderer().sdl());
    finish(busy.renderer().sdl());
}

void rawFrame(SDL_Renderer* sdl, const std::vector<Batch>& batches) {
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    for (const Batch& b : batches) {
        // SDL_RenderGeometry takes its blend mode from the texture when there is one, otherwise
        // from the renderer's draw state, so the mode is set before each call.
        if (b.texture)
            SDL_SetTextureBlendMode(b.texture, b.blend);
        else
            SDL_SetRenderDrawBlendMode(sdl, b.blend);
        SDL_RenderGeometry(sdl, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()),
                           b.indices.data(), static_cast<int>(b.indices.size()));
    }
    SDL_RenderFlush(sdl);
    finish(sdl);
}

void BM_EngineFrame(benchmark::State& state) {
    BusyScene busy;
    for (auto _ : state)
        engineFrame(busy);
    state.counters["draw_calls"] = busy.renderer().drawCalls();
}

void BM_RawGeometry(benchmark::State& state) {
    BusyScene busy;
    std::vector<Batch> batches = captureBatches(busy);
    for (auto _ : state)
        rawFrame(busy.renderer().sdl(), batches);
    state.counters["batches"] = static_cast<double>(batches.size());
}

// Takes a copy, so sorting leaves the caller's samples in order. An even count yields the upper
// middle value: 1, 2, 3, 4 gives 3.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void compare(benchmark::State& state, BusyScene& busy) {
    std::vector<Batch> batches = captureBatches(busy);
    std::vector<double> engine, raw;
    using Clock = std::chrono::steady_clock;
    // Alternating the two spreads slow changes in machine speed over both. The library's own time
    // covers the pair, so read the counters for each separately.
    for (auto _ : state) {
        auto t0 = Clock::now();
        engineFrame(busy);
        auto t1 = Clock::now();
        rawFrame(busy.renderer().sdl(), batches);
        auto t2 = Clock::now();
        engine.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        raw.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    double e = median(engine), r = median(raw);
    state.counters["engine_ms"] = e;
    state.counters["raw_ms"] = r;
    state.counters["ratio"] = r > 0 ? e / r : 0;
}

void BM_EngineVsRaw(benchmark::State& state) {
    BusyScene busy;
    compare(state, busy);
}

void BM_EngineVsRawAccelerated(benchmark::State& state) {
    Window window;
    if (!window.open()) {
        state.SkipWithError("no display for an accelerated renderer");
        return;
    }
    {
        // The inner block destroys busy before window, so the engine's scene is gone while the SDL
        // window still exists.
        BusyScene busy(window.renderer); // the engine owns the renderer from here on
        window.renderer = nullptr;
        compare(state, busy);
    }
}

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_RawGeometry)->Unit(benchmark::kMillisecond)->MinTime(2);
// Each iteration draws two frames, hence twice the minimum time of the single benchmarks.
BENCHMARK(BM_EngineVsRaw)->Unit(benchmark::kMillisecond)->MinTime(4);
BENCHMARK(BM_EngineVsRawAccelerated)->Unit(benchmark::kMillisecond)->MinTime(4);

} // namespace

BENCHMARK_MAIN();
