#pragma once
// A headless engine over a tiny asset pack of fixture pictures, with a painter in the running scene.
//
// The candy fixture is 40 × 24 pixels, light everywhere except a dark bar over columns 16–23 and a dark
// band over its lowest four rows (image rows 20–23, so layer rows 0–3 once the picture is painted).
#include "game/painting/CCSpriteFloodFill.h"

#include "engine/app/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace painting_test {

constexpr const char* kCandy = "Candy.png";
constexpr int kCandyWidth = 40, kCandyHeight = 24;
constexpr eng::Color4B kLight{220, 200, 210, 255};
constexpr eng::Color4B kDark{40, 60, 100, 255}; // every channel at most 100: a boundary
constexpr eng::Color4B kBrushColour{67, 34, 93, 255};

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // top row first, as in the file

    Picture(int w, int h, eng::Color4B colour) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4) {
        fill(0, 0, w, h, colour);
    }
    // Image columns [x0, x1) × image rows [y0, y1), rows counted from the top.
    void fill(int x0, int y0, int x1, int y1, eng::Color4B colour) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
                p[0] = colour.r, p[1] = colour.g, p[2] = colour.b, p[3] = colour.a;
            }
    }
};

inline Picture candyPicture() {
    Picture candy(kCandyWidth, kCandyHeight, kLight);
    candy.fill(16, 0, 24, kCandyHeight, kDark);
    candy.fill(0, 20, kCandyWidth, kCandyHeight, kDark);
    return candy;
}

// Asset folders of pictures written as PNG, removed afterwards.
class FixturePack {
  public:
    FixturePack() {
        std::string pattern = (std::filesystem::temp_directory_path() / "painter-pack-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data()) ? pattern : "";
    }
    ~FixturePack() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    void add(const std::string& name, const Picture& picture) {
        ASSERT_TRUE(eng::savePng(folder_ + "/" + name, picture.rgba.data(), picture.width, picture.height))
            << name;
    }
    const std::string& folder() const { return folder_; }

  private:
    std::string folder_;
};

// Log lines written while it lives, as "tag: message".
class LogLines {
  public:
    LogLines() {
        previous_ =
            eng::log::setSink([this](eng::LogLevel, const std::string& tag, const std::string& message) {
                lines.push_back(tag + ": " + message);
                messages.push_back(message);
            });
    }
    ~LogLines() { eng::log::setSink(previous_); }
    int count(const std::string& needle) const {
        int n = 0;
        for (const auto& line : lines)
            n += line.find(needle) != std::string::npos ? 1 : 0;
        return n;
    }
    std::vector<std::string> lines, messages;

  private:
    eng::log::Sink previous_;
};

// The pack (a candy picture and a square brush of `brushSide` pixels), an engine on it and a running
// scene. With brush scale 0.3, a brush of 5 pixels covers 1 × 1 cells and one of 20 pixels 5 × 5.
class PainterWorld {
  public:
    explicit PainterWorld(int brushSide, const Picture& candy = candyPicture())
        : driver_(prepare(brushSide, candy)) {
        scene = eng::Scene::create();
        driver_.runScene(scene);
        driver_.step();
    }

    // A painter in the scene at `position`, with the candy analysed as the kitchen does, brush on.
    eng::Ptr<game::CCSpriteFloodFill> kitchenPainter(eng::Vec2 position = {0, 0}) {
        auto painter = game::CCSpriteFloodFill::create();
        painter->setPosition(position);
        scene->addChild(painter);
        painter->createTexture(eng::Sprite::create(kCandy), kCandy, kCandy);
        painter->Change_Picture(kCandy, kCandy, {255, 0, 0, 255});
        painter->setBrushEnabled(true);
        painter->change_color(kBrushColour);
        return painter;
    }

    eng::HeadlessDriver& driver() { return driver_; }
    eng::Ptr<eng::Scene> scene;

  private:
    eng::HeadlessOptions prepare(int brushSide, const Picture& candy) {
        pack_.add(kCandy, candy);
        pack_.add("Pencil_Brush.png", Picture(brushSide, brushSide, {255, 255, 255, 255}));
        eng::HeadlessOptions options;
        options.assetDir = pack_.folder();
        return options;
    }

    FixturePack pack_; // before the driver: the pack is indexed when the engine starts
    eng::HeadlessDriver driver_;
};

// Cells whose fill colour differs from what the analysis left, as (x, y) pairs.
inline std::vector<std::pair<int, int>> paintedCells(const game::CCSpriteFloodFill& painter) {
    std::vector<std::pair<int, int>> cells;
    for (int x = 0; x < painter.getPictureWidth(); ++x)
        for (int y = 0; y < painter.getPictureHeight(); ++y)
            if (!(painter.fillColourAt(x, y) == painter.initialColourAt(x, y)))
                cells.emplace_back(x, y);
    return cells;
}

} // namespace painting_test
