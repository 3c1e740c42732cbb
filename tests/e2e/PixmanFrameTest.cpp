// Frames composed with pixman must look like SDL's software renderer's: over a scripted minute of the
// title, the board and the chocolate decoration, played alike twice by the autoplay, the frames of the
// two differ by at most 1/255 a channel on average; over the minute, no more than one pixel in two
// hundred has a channel more than 8/255 from every pixel of the other frame within one pixel of it;
// and no block of 32 × 32 pixels has half its pixels so.
//
// The two filter scaled pictures and sample turned ones alike, but not at quite the same phase: an
// outline inside a scaled picture or a small label may land a pixel apart, or blend a little
// differently. A region that looks different (a picture missing, out of place, wrongly blended or
// tinted) fills whole blocks and fails at once.
#include "game/app/GameState.h"
#include "game/app/Scenes.h"
#include "game/board/BoardRules.h"
#include "game/common/SceneDriver.h"
#include "game/program/Autoplay.h"

#include "engine/app/HeadlessDriver.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace game {
namespace {

constexpr double kSecondsEach = 20;
constexpr int kSampleEvery = 120; // frames: every 2 s
constexpr double kMeanAtMost = 1.0;
constexpr double kDifferentAtMost = 0.005;
constexpr double kBlockDifferentAtMost = 0.5;
constexpr int kVisibleStep = 8;
constexpr int kWidth = 768, kHeight = 1024;
constexpr int kBlock = 32;

using Frames = std::vector<std::vector<uint8_t>>;
using MakeRenderer = std::function<std::unique_ptr<eng::SdlRenderer>(eng::Size design)>;

// The title, the board and a mini-game for kSecondsEach each, drawn whole by the renderer that `make`
// gives; the frames every kSampleEvery frames.
Frames playScriptedMinute(const MakeRenderer& make) {
    resetGameStateToProcessStart();
    eng::HeadlessDriver driver({LV_ASSET_DIR, "", 11});
    eng::Graphics::get().setRenderer(make(driver.director().getWinSize()));
    Autoplay autoplay(driver.director(), {5, true});
    const std::function<eng::Ptr<eng::Scene>()> scenesInTurn[] = {
        [] { return scenes::title(); }, [] { return scenes::board(); },
        [] { return scenes::miniGame(MiniGame::Phase2); }};
    Frames frames;
    const int framesEach = eng::HeadlessDriver::framesFor(kSecondsEach);
    for (const auto& scene : scenesInTurn) {
        driver.runScene(scene());
        for (int f = 1; f <= framesEach; ++f) {
            autoplay.act();
            driver.step();
            if (f % kSampleEvery == 0)
                frames.push_back(driver.readFrame());
        }
    }
    return frames;
}

struct Difference {
    double meanPerChannel = 0;   // in 1/255
    double apart = 0;            // the share of pixels with a channel more than kVisibleStep apart
    double visiblyDifferent = 0; // the same, from every pixel of the other frame within one pixel
    double worstBlock = 0;       // the largest share of such pixels in a block of kBlock × kBlock
};

int channelsApart(const uint8_t* a, const uint8_t* b) {
    int most = 0;
    for (int c = 0; c < 3; ++c)
        most = std::max(most, std::abs(static_cast<int>(a[c]) - static_cast<int>(b[c])));
    return most;
}

// True when the pixel at x, y of `a` is near in colour to a pixel of `b` at most one pixel away.
bool nearbyInOther(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= kWidth || ny >= kHeight)
                continue;
            if (channelsApart(&a[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4],
                              &b[(static_cast<size_t>(ny) * kWidth + static_cast<size_t>(nx)) * 4]) <=
                kVisibleStep)
                return true;
        }
    return false;
}

// The SDL frame dimmed, with the pixels that differ visibly in red: where to look.
std::vector<uint8_t> differenceMap(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    std::vector<uint8_t> map(a.size());
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
            for (size_t c = 0; c < 3; ++c)
                map[i + c] = static_cast<uint8_t>(a[i + c] / 4);
            if (!nearbyInOther(a, b, x, y) || !nearbyInOther(b, a, x, y))
                map[i] = 255;
            map[i + 3] = 255;
        }
    return map;
}

Difference compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    uint64_t sum = 0, apart = 0, different = 0;
    std::vector<int> blocks(static_cast<size_t>(kWidth / kBlock) * (kHeight / kBlock));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
            for (size_t c = 0; c < 3; ++c)
                sum +=
                    static_cast<uint64_t>(std::abs(static_cast<int>(a[i + c]) - static_cast<int>(b[i + c])));
            if (channelsApart(&a[i], &b[i]) <= kVisibleStep)
                continue;
            ++apart;
            if (!nearbyInOther(a, b, x, y) || !nearbyInOther(b, a, x, y)) {
                ++different;
                ++blocks[static_cast<size_t>(y / kBlock) * (kWidth / kBlock) +
                         static_cast<size_t>(x / kBlock)];
            }
        }
    int worst = *std::max_element(blocks.begin(), blocks.end());
    double pixels = static_cast<double>(kWidth) * kHeight;
    return {static_cast<double>(sum) / (pixels * 3), static_cast<double>(apart) / pixels,
            static_cast<double>(different) / pixels, static_cast<double>(worst) / (kBlock * kBlock)};
}

TEST(PixmanFrame, LooksLikeSdlsSoftwareRendererOverAScriptedMinute) {
    Frames sdl = playScriptedMinute(
        [](eng::Size design) { return eng::SdlRenderer::createSoftware(kWidth, kHeight, design); });
    // Two lanes: the bands of two threads must meet without a seam.
    Frames pixman = playScriptedMinute(
        [](eng::Size design) { return eng::SdlRenderer::createPixmanInMemory(kWidth, kHeight, design, 2); });
    ASSERT_EQ(sdl.size(), pixman.size());
    ASSERT_FALSE(sdl.empty());
    Difference total;
    for (size_t i = 0; i < sdl.size(); ++i) {
        ASSERT_EQ(sdl[i].size(), pixman[i].size());
        Difference d = compare(sdl[i], pixman[i]);
        total.meanPerChannel += d.meanPerChannel / static_cast<double>(sdl.size());
        total.apart += d.apart / static_cast<double>(sdl.size());
        total.worstBlock = std::max(total.worstBlock, d.worstBlock);
        total.visiblyDifferent += d.visiblyDifferent / static_cast<double>(sdl.size());
        if (d.worstBlock > kBlockDifferentAtMost) {
            std::string name = "pixman-frame-" + std::to_string(i);
            eng::savePng(testing::screenshotPath(name + "-sdl.png"), sdl[i].data(), kWidth, kHeight);
            eng::savePng(testing::screenshotPath(name + "-pixman.png"), pixman[i].data(), kWidth, kHeight);
            eng::savePng(testing::screenshotPath(name + "-where.png"),
                         differenceMap(sdl[i], pixman[i]).data(), 768, 1024);
            ADD_FAILURE() << "frame " << i << ": mean " << d.meanPerChannel << "/255, "
                          << d.visiblyDifferent * 100 << " % of pixels and " << d.worstBlock * 100
                          << " % of a block visibly different (saved as " << name << "-*.png)";
        }
    }
    std::printf("pixman against SDL's software renderer over %zu frames: mean %.3f/255 a channel; "
                "%.3f %% of pixels more than %d/255 apart, %.4f %% also from every pixel near, at most %.1f "
                "%% of a block\n",
                sdl.size(), total.meanPerChannel, total.apart * 100, kVisibleStep,
                total.visiblyDifferent * 100, total.worstBlock * 100);
    EXPECT_LE(total.meanPerChannel, kMeanAtMost);
    EXPECT_LE(total.visiblyDifferent, kDifferentAtMost);
    EXPECT_LE(total.worstBlock, kBlockDifferentAtMost);
}

} // namespace
} // namespace game
