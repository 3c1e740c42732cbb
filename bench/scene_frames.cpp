// A frame of each real scene of the game, drawn on SDL's software renderer at 768 × 1024: the title,
// the board and every mini-game in mid-play (reached by the game's own autoplay). Each frame is drawn
// three ways in one run, alternating frame by frame:
//   engine      the engine's frame as it draws now (fast paths on)
//   unoptimised the same frame with every quad handed to SDL modulated and blended, as before the
//               fast paths
//   raw         the very batches the engine sent, replayed straight through SDL_RenderGeometry (the
//               fastest raw SDL drawing of the same picture)
// and reports the three medians with the ratios engine / unoptimised and engine / raw. Then the same
// frame is composed with pixman, on one thread and on two (wall time, and the processor time of both),
// and reported beside the engine's frame on SDL's software renderer as ratios (pixman_vs_sdl,
// pixman2_cpu_vs_sdl).
#include "engine/app/HeadlessDriver.h"
#include "engine/render/Graphics.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameState.h"
#include "game/app/Scenes.h"
#include "game/program/Autoplay.h"

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace eng;

struct Batch {
    SDL_Texture* texture;
    SDL_BlendMode blend;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void finish(SDL_Renderer* sdl) {
    uint8_t pixel[4];
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
}

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The medians of `frames` whole frames composed with pixman on `lanes` threads: wall and processor ms.
std::pair<double, double> pixmanFrame(const Director& director, int lanes, int frames) {
    Graphics::get().setRenderer(SdlRenderer::createPixmanInMemory(768, 1024, director.getWinSize(), lanes));
    SdlRenderer& renderer = Graphics::get().renderer();
    for (int i = 0; i < 12; ++i) // pictures converted once, images made once
        renderer.drawFrame(director);
    std::vector<double> wall, cpu;
    for (int i = 0; i < frames; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        double c0 = processCpuMs();
        renderer.drawFrame(director);
        cpu.push_back(processCpuMs() - c0);
        wall.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    return {median(wall), median(cpu)};
}

// The scene is played for `playSeconds` first, by the game's autoplay where `autoplay` is set (the
// title stands still without it: autoplay would tap its play button).
void sceneFrame(benchmark::State& state, const std::function<Ptr<Scene>()>& make, double playSeconds,
                bool autoplay) {
    game::resetGameStateToProcessStart();
    HeadlessOptions options;
    options.assetDir = LV_ASSET_DIR;
    HeadlessDriver driver(options);
    driver.runScene(make());
    game::Autoplay player(driver.director(), {7, false});
    for (int f = 0; f < HeadlessDriver::framesFor(playSeconds); ++f) {
        if (autoplay)
            player.act();
        driver.step();
    }
    SdlRenderer& renderer = Graphics::get().renderer();
    // Settle the baked copies and uploads: the frame measured is one of many alike.
    for (int i = 0; i < 12; ++i)
        renderer.drawFrame(driver.director());
    std::vector<Batch> batches;
    renderer.setBatchObserver(
        [&](SDL_Texture* t, SDL_BlendMode b, const std::vector<SDL_Vertex>& v, const std::vector<int>& i) {
            batches.push_back({t, b, v, i});
        });
    renderer.drawFrame(driver.director());
    renderer.setBatchObserver(nullptr);
    SDL_Renderer* sdl = renderer.sdl();
    using Clock = std::chrono::steady_clock;
    if (std::getenv("LV_BENCH_BATCHES")) // where the frame's time goes, batch by batch
        for (const Batch& b : batches) {
            auto t0 = Clock::now();
            for (int i = 0; i < 20; ++i) {
                if (b.texture)
                    SDL_SetTextureBlendMode(b.texture, b.blend);
                SDL_RenderGeometry(sdl, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()),
                                   b.indices.data(), static_cast<int>(b.indices.size()));
                finish(sdl);
            }
            int w = 0, h = 0;
            if (b.texture)
                SDL_QueryTexture(b.texture, nullptr, nullptr, &w, &h);
            bool uniform = std::all_of(b.vertices.begin(), b.vertices.end(), [&](const SDL_Vertex& v) {
                return v.color.r == 255 && v.color.g == 255 && v.color.b == 255 && v.color.a == 255;
            });
            std::fprintf(stderr, "batch %dx%d blend %d vertices %zu %s %.3f ms\n", w, h, b.blend,
                         b.vertices.size(), uniform ? "white" : "tinted",
                         std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / 20);
        }
    std::vector<double> engine, before, raw;
    auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    for (auto _ : state) {
        auto t0 = Clock::now();
        renderer.drawFrame(driver.director());
        finish(sdl);
        auto t1 = Clock::now();
        renderer.setFastPaths(false);
        renderer.drawFrame(driver.director());
        finish(sdl);
        renderer.setFastPaths(true);
        auto t2 = Clock::now();
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        for (const Batch& b : batches) {
            if (b.texture)
                SDL_SetTextureBlendMode(b.texture, b.blend);
            else
                SDL_SetRenderDrawBlendMode(sdl, b.blend);
            SDL_RenderGeometry(sdl, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()),
                               b.indices.data(), static_cast<int>(b.indices.size()));
        }
        finish(sdl);
        auto t3 = Clock::now();
        engine.push_back(ms(t0, t1));
        before.push_back(ms(t1, t2));
        raw.push_back(ms(t2, t3));
    }
    double e = median(engine), u = median(before), r = median(raw);
    state.counters["engine_ms"] = e;
    state.counters["unoptimised_ms"] = u;
    state.counters["raw_ms"] = r;
    state.counters["vs_unoptimised"] = u > 0 ? e / u : 0;
    state.counters["vs_raw"] = r > 0 ? e / r : 0;
    state.counters["batches"] = static_cast<double>(batches.size());
    int frames = std::max(20, static_cast<int>(engine.size()));
    double pixman = pixmanFrame(driver.director(), 1, frames).first;
    auto [pixman2, pixman2Cpu] = pixmanFrame(driver.director(), 2, frames);
    Graphics::get().setRenderer(nullptr);
    state.counters["pixman_ms"] = pixman;
    state.counters["pixman2_wall_ms"] = pixman2;
    state.counters["pixman2_cpu_ms"] = pixman2Cpu;
    state.counters["pixman_vs_sdl"] = e > 0 ? pixman / e : 0;
    state.counters["pixman2_cpu_vs_sdl"] = e > 0 ? pixman2Cpu / e : 0;
}

void registerScenes() {
    using game::MiniGame;
    struct Entry {
        const char* name;
        std::function<Ptr<Scene>()> make;
        double seconds;
        bool autoplay = true;
    };
    std::vector<Entry> entries = {
        {"Title", [] { return game::scenes::title(); }, 6, false},
        {"Board", [] { return game::scenes::board(); }, 6},
        {"Chocolates", [] { return game::scenes::miniGame(MiniGame::Phase2); }, 14},
        {"LetterCatch", [] { return game::scenes::miniGame(MiniGame::Phase3); }, 18},
        {"CandyCounting", [] { return game::scenes::miniGame(MiniGame::Phase4); }, 14},
        {"Lollipops", [] { return game::scenes::miniGame(MiniGame::Phase5); }, 18},
        {"ShapesColours", [] { return game::scenes::miniGame(MiniGame::Phase6); }, 14},
        {"HiddenThings", [] { return game::scenes::miniGame(MiniGame::Phase7); }, 14},
        {"Kitchen", [] { return game::scenes::miniGame(MiniGame::Phase8); }, 14},
    };
    for (const Entry& e : entries) {
        auto make = e.make;
        double seconds = e.seconds;
        bool autoplay = e.autoplay;
        benchmark::RegisterBenchmark(
            (std::string("BM_SceneFrame/") + e.name).c_str(),
            [make, seconds, autoplay](benchmark::State& s) { sceneFrame(s, make, seconds, autoplay); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.5);
    }
}

} // namespace

int main(int argc, char** argv) {
    registerScenes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
