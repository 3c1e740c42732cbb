// Costs of the brush painter over the kitchen's candy picture with the pack's brush:
// - one move event of 40 units, with the paint brought up to date on the renderer (budget 0.5 ms median);
// - the picture analysis, createTexture then Change_Picture (budget 10 ms);
// - the upload of the rows one such stroke changes, against an upload of the whole paint.
// Without the pack's candy picture or brush, stand-ins of the same sizes are used, and the run says so.
#include "game/painting/CCSpriteFloodFill.h"

#include "engine/app/HeadlessDriver.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kCandy = "Phs8_Step4_Candy_Part2.png";
constexpr const char* kBrush = "Pencil_Brush.png";
constexpr int kCandyWidth = 480, kCandyHeight = 654, kBrushSide = 120;
constexpr eng::Color4B kSwatches[2] = {{67, 34, 93, 255}, {152, 206, 86, 255}};

std::vector<uint8_t> solid(int width, int height, eng::Color4B colour) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = colour.r, rgba[i + 1] = colour.g, rgba[i + 2] = colour.b, rgba[i + 3] = colour.a;
    }
    return rgba;
}

// A light candy with a dark rim of 6 pixels, the size of the pack's.
std::vector<uint8_t> standInCandy() {
    std::vector<uint8_t> rgba = solid(kCandyWidth, kCandyHeight, {236, 214, 170, 255});
    for (int y = 0; y < kCandyHeight; ++y)
        for (int x = 0; x < kCandyWidth; ++x)
            if (x < 6 || y < 6 || x >= kCandyWidth - 6 || y >= kCandyHeight - 6) {
                uint8_t* p = &rgba[(static_cast<size_t>(y) * kCandyWidth + x) * 4];
                p[0] = 60, p[1] = 40, p[2] = 30;
            }
    return rgba;
}

// The folder of pictures to paint on: the pack when it has both pictures, else a temporary one of stand-ins.
class PictureFolder {
  public:
    PictureFolder() {
        eng::Assets pack(LV_ASSET_DIR);
        if (pack.exists(kCandy) && pack.exists(kBrush)) {
            folder_ = LV_ASSET_DIR;
            return;
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "painter-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            return;
        folder_ = temporary_ = pattern;
        std::vector<uint8_t> candy = standInCandy();
        std::vector<uint8_t> brush = solid(kBrushSide, kBrushSide, {255, 255, 255, 255});
        eng::savePng(folder_ + "/" + kCandy, candy.data(), kCandyWidth, kCandyHeight);
        eng::savePng(folder_ + "/" + kBrush, brush.data(), kBrushSide, kBrushSide);
    }
    ~PictureFolder() {
        if (temporary_.empty())
            return;
        std::error_code ignored;
        std::filesystem::remove_all(temporary_, ignored);
    }
    const std::string& path() const { return folder_; }
    bool isStandIn() const { return !temporary_.empty(); }

  private:
    std::string folder_, temporary_;
};

// A headless engine on the picture folder with a running scene, quiet apart from errors.
struct Kitchen {
    Kitchen() : driver(options(folder)) {
        eng::log::setLevel(eng::LogLevel::Error);
        scene = eng::Scene::create();
        driver.runScene(scene);
        driver.step();
    }

    // A painter in the scene, set up as the kitchen's colouring step does.
    eng::Ptr<game::CCSpriteFloodFill> painter() {
        auto painter = game::CCSpriteFloodFill::create();
        scene->addChild(painter);
        painter->createTexture(eng::Sprite::create(kCandy), kCandy, kCandy);
        painter->Change_Picture(kCandy, kCandy, {255, 0, 0, 255});
        painter->setBrushEnabled(true);
        painter->change_color(kSwatches[0]);
        return painter;
    }

    void label(benchmark::State& state) const {
        state.SetLabel(folder.isStandIn() ? "stand-in pictures" : "pack");
    }

    static eng::HeadlessOptions options(const PictureFolder& folder) {
        eng::HeadlessOptions options;
        options.assetDir = folder.path();
        return options;
    }

    PictureFolder folder; // before the driver: the engine indexes the folder when it starts
    eng::HeadlessDriver driver;
    eng::Ptr<eng::Scene> scene;
};

// A horizontal move of 40 units through the middle of the candy.
eng::Touch middleMove(bool leftwards) {
    eng::Vec2 left{kCandyWidth / 2.0f - 20, kCandyHeight / 2.0f}, right = left + eng::Vec2(40, 0);
    eng::Touch touch;
    touch.previousLocation = leftwards ? right : left;
    touch.location = leftwards ? left : right;
    return touch;
}

// Swapping the colour every event makes every cell under the brush take paint: the dearest case.
void BM_TouchMove40(benchmark::State& state) {
    Kitchen kitchen;
    auto painter = kitchen.painter();
    eng::Texture& shown = *painter->getPaintTexture()->getTexture();
    shown.deviceTexture();
    bool odd = false;
    for (auto _ : state) {
        painter->change_color(kSwatches[odd ? 1 : 0]);
        painter->onTouchesMoved(middleMove(odd));
        benchmark::DoNotOptimize(shown.deviceTexture());
        odd = !odd;
    }
    // The colour of the last event (odd has flipped after it).
    eng::Color4B last = kSwatches[odd ? 0 : 1];
    int painted = 0;
    for (int x = 0; x < painter->getPictureWidth(); ++x)
        for (int y = 0; y < painter->getPictureHeight(); ++y)
            painted += painter->fillColourAt(x, y) == last ? 1 : 0;
    state.counters["cells_per_event"] = painted;
    state.counters["footprint_columns"] = painter->getBrushFootprint().columnCount;
    kitchen.label(state);
}
BENCHMARK(BM_TouchMove40)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_PictureAnalysis(benchmark::State& state) {
    Kitchen kitchen;
    kitchen.painter(); // the candy picture is in the texture cache, as it is once the kitchen shows it
    for (auto _ : state) {
        state.PauseTiming();
        auto painter = game::CCSpriteFloodFill::create();
        kitchen.scene->addChild(painter);
        auto measured = eng::Sprite::create(kCandy);
        state.ResumeTiming();

        painter->createTexture(measured, kCandy, kCandy);
        painter->Change_Picture(kCandy, kCandy, {255, 0, 0, 255});

        state.PauseTiming(); // the painter goes with its scene, not in the analysis
        painter->removeFromParent();
        painter.reset();
        measured.reset();
        state.ResumeTiming();
    }
    kitchen.label(state);
}
BENCHMARK(BM_PictureAnalysis)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The rows a stroke of the default brush changes (one pixel written in each), then the upload: only those
// rows (apply), or the whole paint. Both bring the renderer's texture up to date.
void markStrokeRows(game::CCTexture2DMutable& paint, int rows, bool odd) {
    int first = kCandyHeight / 2 - rows / 2;
    for (int y = first; y < first + rows; ++y)
        paint.setPixelAt({kCandyWidth / 2.0f, static_cast<float>(y)}, kSwatches[odd ? 1 : 0]);
}

void BM_UploadChangedRows(benchmark::State& state) {
    Kitchen kitchen;
    auto painter = kitchen.painter();
    game::CCTexture2DMutable& paint = *painter->getPaintTexture();
    int rows = painter->getBrushFootprint().rowCount[0];
    bool odd = false;
    for (auto _ : state) {
        markStrokeRows(paint, rows, odd);
        paint.apply();
        benchmark::DoNotOptimize(paint.getTexture()->deviceTexture());
        odd = !odd;
    }
    state.counters["rows"] = rows;
    kitchen.label(state);
}
BENCHMARK(BM_UploadChangedRows)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_UploadWhole(benchmark::State& state) {
    Kitchen kitchen;
    auto painter = kitchen.painter();
    game::CCTexture2DMutable& paint = *painter->getPaintTexture();
    int rows = painter->getBrushFootprint().rowCount[0];
    bool odd = false;
    for (auto _ : state) {
        markStrokeRows(paint, rows, odd);
        paint.getTexture()->upload(paint.data());
        benchmark::DoNotOptimize(paint.getTexture()->deviceTexture());
        odd = !odd;
    }
    state.counters["rows"] = static_cast<double>(paint.getPixelsHigh());
    kitchen.label(state);
}
BENCHMARK(BM_UploadWhole)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    eng::Assets pack(LV_ASSET_DIR);
    if (!pack.exists(kCandy) || !pack.exists(kBrush))
        std::fprintf(stderr, "the pack at %s has no %s or %s yet: painting on stand-ins of %dx%d and %dx%d\n",
                     LV_ASSET_DIR, kCandy, kBrush, kCandyWidth, kCandyHeight, kBrushSide, kBrushSide);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
