// Cost of saving the painted candy in the kitchen's colouring step. In the frame of the Next tap: the
// candy layer drawn into a target of the window's size and read back, and the writer thread started
// (budget: 33 ms, two frames). Off the frame, on the writer's thread: the PNG written beside the old one
// and renamed over it, which step 6 waits for 0.2 s later (the second figure). The pack's candy is
// used; without it the placeholders are drawn and the run says so.
#include "game/app/GameState.h"
#include "game/minigames/KitchenCandy.h"
#include "game/minigames/Phase8.h"

#include "engine/app/HeadlessDriver.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* kCandy = "Phs8_Step4_Candy_Part2.png";

void BM_SaveCandyPicture(benchmark::State& state) {
    eng::HeadlessOptions options;
    options.assetDir = LV_ASSET_DIR;
    eng::HeadlessDriver driver(options);
    eng::log::setLevel(eng::LogLevel::Error);
    game::resetGameStateToProcessStart();
    game::Phs8_View_Counter = 5;
    driver.runScene(game::Phase8::createScene());
    driver.advance(2.1);
    auto* kitchen = dynamic_cast<game::Phase8*>(driver.runningScene()->getChildren().front().get());
    auto* colouring = kitchen ? dynamic_cast<game::KitchenColouring*>(kitchen->step()) : nullptr;
    if (!colouring) {
        state.SkipWithError("no colouring step");
        return;
    }
    // Some paint across the candy, as a child leaves it.
    eng::Rect body = colouring->candyBody()->getBoundingBox();
    for (int row = 1; row < 10; ++row) {
        float y = body.minY() + body.size.height * static_cast<float>(row) / 10;
        driver.drag(kitchen->convertToWorldSpace({body.minX() + 60, y}),
                    kitchen->convertToWorldSpace({body.maxX() - 60, y}), 0.2);
    }
    for (auto _ : state) {
        colouring->saveCandyPicture();
        state.PauseTiming();
        benchmark::DoNotOptimize(colouring->finishSaving().written);
        state.ResumeTiming();
    }
    if (!colouring->savedCandy().written)
        state.SkipWithError("the picture was not written");
    state.SetLabel(eng::Assets(LV_ASSET_DIR).exists(kCandy) ? "pack" : "placeholders");
}
BENCHMARK(BM_SaveCandyPicture)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The writer's part, off the frame: encoding the window-sized candy and renaming it into place.
void BM_WriteCandyPng(benchmark::State& state) {
    eng::HeadlessOptions options;
    options.assetDir = LV_ASSET_DIR;
    eng::HeadlessDriver driver(options);
    std::vector<uint8_t> rgba(static_cast<size_t>(768) * 1024 * 4, 0);
    for (size_t y = 200; y < 820; ++y)
        for (size_t x = 270; x < 720; ++x) {
            uint8_t* p = &rgba[(y * 768 + x) * 4];
            p[0] = static_cast<uint8_t>(y < 400 ? 217 : 251), p[1] = 120, p[2] = 80, p[3] = 255;
        }
    std::string path = driver.dataDir() + "/bench.png";
    for (auto _ : state)
        benchmark::DoNotOptimize(eng::savePng(path, rgba.data(), 768, 1024));
}
BENCHMARK(BM_WriteCandyPng)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    if (!eng::Assets(LV_ASSET_DIR).exists(kCandy))
        std::fprintf(stderr, "the pack at %s has no %s: the candy is drawn as placeholders\n", LV_ASSET_DIR,
                     kCandy);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
