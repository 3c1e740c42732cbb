#pragma once
// A headless engine with a running scene, and helpers to read the drawn frame at design points.
// With LV_TEST_DRAWING=pixman, the frames are composed with pixman instead of SDL's software renderer
// (the render tests run once each way).
#include "engine/app/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace eng::test {

// Four bytes a pixel in the order red, green, blue, alpha, the same order at() reads back.
inline Ptr<Texture> solidTexture(int width, int height, Color4B color) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = color.r;
        pixels[i + 1] = color.g;
        pixels[i + 2] = color.b;
        pixels[i + 3] = color.a;
    }
    return Texture::createFromPixels(pixels.data(), width, height);
}

// Writes a texture's pixels as a PNG file.
inline bool savePngOf(const Texture& texture, const std::string& path) {
    return savePng(path, texture.pixels(), texture.getPixelsWide(), texture.getPixelsHigh());
}

// Fractions of a size are cut off, not rounded: 10.7 gives 10 pixels.
inline Ptr<Sprite> solidSprite(float width, float height, Color4B color) {
    return Sprite::createWithTexture(solidTexture(static_cast<int>(width), static_cast<int>(height), color));
}

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

// Lines logged while it lives.
class LogCapture {
  public:
    LogCapture() {
        // The sink holds a pointer to this object, so it must be removed before the object goes.
        previous_ = log::setSink([this](LogLevel, const std::string& tag, const std::string& message) {
            lines.push_back(tag + ": " + message);
        });
    }
    // Puts back the sink found at the start, so captures may nest as long as the inner one ends
    // first.
    ~LogCapture() { log::setSink(previous_); }
    // Counts lines, not occurrences: a line holding the text twice counts once.
    int count(const std::string& needle) const {
        int n = 0;
        for (const auto& line : lines)
            n += line.find(needle) != std::string::npos ? 1 : 0;
        return n;
    }
    std::vector<std::string> lines;

  private:
    log::Sink previous_;
};

inline bool drawsWithPixman() {
    const char* drawing = std::getenv("LV_TEST_DRAWING");
    return drawing && std::string(drawing) == "pixman";
}

class RenderTest : public ::testing::Test {
  protected:
    RenderTest() {
        if (drawsWithPixman())
            Graphics::get().setRenderer(
                SdlRenderer::createPixmanInMemory(768, 1024, driver.director().getWinSize(), 2));
        EXPECT_EQ(Graphics::get().renderer().usesPixman(), drawsWithPixman());
        scene = Scene::create();
        driver.runScene(scene);
        driver.step();
    }

    // Draws the frame and keeps its pixels for at().
    void draw() { frame = driver.readFrame(); }
    // The pixel whose centre is nearest to the design point (x, y), y up.
    Color4B at(float x, float y) const {
        // Rows are stored from the top and y counts from the bottom, so y = 345 is row 678. x must
        // be within 0 to 767 and y within 0 to 1023, and draw() must have filled the frame.
        int px = static_cast<int>(x), py = 1023 - static_cast<int>(y);
        const uint8_t* p = &frame[(static_cast<size_t>(py) * 768 + static_cast<size_t>(px)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    int drawCalls() { return Graphics::get().renderer().drawCalls(); }

    // Declared before the scene, so the scene reference is let go while the engine still exists.
    HeadlessDriver driver;
    Ptr<Scene> scene;
    std::vector<uint8_t> frame;
};

// The tolerance applies to each channel by itself and leaves room for rounding in blending; a
// failure prints both colours as numbers.
inline ::testing::AssertionResult near(Color4B actual, Color4B expected, int tolerance = 2) {
    auto off = [&](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a))
        return ::testing::AssertionFailure()
               << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << ","
               << int(actual.a) << ") expected (" << int(expected.r) << "," << int(expected.g) << ","
               << int(expected.b) << "," << int(expected.a) << ")";
    return ::testing::AssertionSuccess();
}

} // namespace eng::test
