// Composing with pixman: what the render tests cannot see through the scene graph. The pixel layouts
// of window surfaces, the painter's row uploads reaching a picture already converted, and frames in
// bands over two threads equal to frames drawn in one piece, and white pictures tinted in one step.
#include "RenderFixture.h"

#include "engine/render/PixmanCanvas.h"

#include <pixman.h>

namespace eng::test {
namespace {

TEST(PixmanCanvasTest, WindowLayoutsMapToPixmanAndPixelsSurviveTheRoundTrip) {
    struct Case {
        uint32_t sdl;
        uint32_t pixman; // 0: not composed
    };
    const Case cases[] = {{SDL_PIXELFORMAT_ARGB8888, PIXMAN_a8r8g8b8},
                          {SDL_PIXELFORMAT_RGB888, PIXMAN_x8r8g8b8},
                          {SDL_PIXELFORMAT_ABGR8888, PIXMAN_a8b8g8r8},
                          {SDL_PIXELFORMAT_BGR888, PIXMAN_x8b8g8r8},
                          {SDL_PIXELFORMAT_RGB565, 0},
                          {SDL_PIXELFORMAT_RGBA8888, 0}};
    const uint8_t straight[] = {200, 100, 50, 128, 10, 20, 30, 255, 90, 80, 70, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetPixelFormatName(c.sdl));
        uint32_t format = PixmanCanvas::formatOfSdl(c.sdl);
        EXPECT_EQ(format, c.pixman);
        if (!format)
            continue;
        uint32_t picture = PixmanCanvas::pictureFormatFor(format);
        uint32_t packed[3];
        uint8_t back[12];
        PixmanCanvas::packRow(straight, packed, 3, picture, false);
        PixmanCanvas::unpackRow(packed, back, 3, picture);
        // Premultiplied: half-covered red 200 is 100; an opaque pixel is as it was; a clear one is zero.
        const uint8_t expected[] = {100, 50, 25, 128, 10, 20, 30, 255, 0, 0, 0, 0};
        EXPECT_EQ(std::vector<uint8_t>(back, back + 12), std::vector<uint8_t>(expected, expected + 12));
    }
}

class PixmanDrawingTest : public RenderTest {
  protected:
    PixmanDrawingTest() { useLanes(1); }
    void useLanes(int lanes) {
        Graphics::get().setRenderer(
            SdlRenderer::createPixmanInMemory(768, 1024, driver.director().getWinSize(), lanes));
    }
};

TEST_F(PixmanDrawingTest, RowUploadsReachAPictureAlreadyShown) {
    std::vector<uint8_t> pixels(64 * 64 * 4, 0);
    for (size_t i = 0; i < pixels.size(); i += 4)
        pixels[i] = 255, pixels[i + 3] = 255; // red
    Ptr<Texture> texture = Texture::createFromPixels(pixels.data(), 64, 64);
    Ptr<Sprite> sprite = Sprite::createWithTexture(texture);
    sprite->setPosition({100, 100});
    scene->addChild(sprite);
    draw();
    EXPECT_EQ(at(100, 80), kRed);
    // Rows 40 … 47 (from the top) become blue: only they change on the screen.
    for (size_t i = 40 * 64 * 4; i < 48 * 64 * 4; i += 4)
        pixels[i] = 0, pixels[i + 2] = 255;
    ASSERT_TRUE(texture->uploadRows(pixels.data(), 40, 8));
    draw();
    EXPECT_EQ(at(100, 88), kBlue); // row 44 of the picture: 132 - 44
    EXPECT_EQ(at(100, 100), kRed); // row 32
    EXPECT_EQ(at(100, 80), kRed);  // row 52
}

// Frame after frame, whichever lane takes a band: no band is left out, drawn twice or drawn for another
// frame.
TEST_F(PixmanDrawingTest, FramesInBandsOverTwoThreadsEqualFramesInOnePiece) {
    // Pictures across band edges: turned, scaled, tinted, added and plain.
    std::vector<Ptr<Sprite>> sprites;
    for (int i = 0; i < 12; ++i) {
        Ptr<Sprite> sprite = solidSprite(90, 150, {static_cast<uint8_t>(40 + i * 15), 120, 200, 200});
        sprite->setPosition({60.5f + static_cast<float>(i) * 55, 100.25f + static_cast<float>(i) * 70});
        sprite->setRotation(static_cast<float>(i) * 17);
        sprite->setScale(0.7f + static_cast<float>(i) * 0.1f);
        sprite->setColor({255, static_cast<uint8_t>(255 - i * 10), 255});
        if (i % 3 == 0)
            sprite->setBlendMode(BlendMode::Additive);
        scene->addChild(sprite);
        sprites.push_back(sprite);
    }
    auto play = [&] {
        std::vector<std::vector<uint8_t>> frames;
        for (int f = 0; f < 16; ++f) {
            for (size_t i = 0; i < sprites.size(); ++i)
                sprites[i]->setRotation(static_cast<float>(i * 17 + static_cast<size_t>(f) * 7));
            draw();
            frames.push_back(frame);
        }
        return frames;
    };
    std::vector<std::vector<uint8_t>> onePiece = play();
    useLanes(2);
    std::vector<std::vector<uint8_t>> banded = play();
    for (size_t f = 0; f < onePiece.size(); ++f)
        EXPECT_TRUE(banded[f] == onePiece[f]) << "frame " << f;
}

// A white picture tinted is composed in one step, the colour through the picture as a mask; a picture
// one step short of white takes the general way. Both must land alike, turned, scaled, added, copied
// and drawn from copies as placed too.
TEST_F(PixmanDrawingTest, TintedWhitePicturesLandAsTintedPicturesDo) {
    auto dot = [](uint8_t level) {
        std::vector<uint8_t> pixels(64 * 64 * 4);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                uint8_t* p = &pixels[static_cast<size_t>(y * 64 + x) * 4];
                p[0] = p[1] = p[2] = level;
                p[3] = static_cast<uint8_t>((x * 4 + y * 3) % 256);
            }
        return Texture::createFromPixels(pixels.data(), 64, 64);
    };
    auto drawWith = [&](const Ptr<Texture>& picture) {
        scene->removeAllChildren();
        Ptr<Sprite> ground = solidSprite(768, 1024, {60, 140, 90, 255});
        ground->setPosition({384, 512});
        scene->addChild(ground);
        for (int i = 0; i < 8; ++i) {
            Ptr<Sprite> sprite = Sprite::createWithTexture(picture);
            sprite->setPosition({80.0f + static_cast<float>(i) * 85, 200.5f + static_cast<float>(i) * 90});
            sprite->setRotation(static_cast<float>(i % 3) * 25);
            sprite->setScale(0.8f + static_cast<float>(i) * 0.3f);
            sprite->setColor({static_cast<uint8_t>(255 - i * 30), static_cast<uint8_t>(i * 35), 180});
            sprite->setOpacity(static_cast<uint8_t>(255 - i * 20));
            if (i % 2)
                sprite->setBlendMode(BlendMode::Additive);
            scene->addChild(sprite);
        }
        Ptr<Sprite> plain = Sprite::createWithTexture(picture); // unscaled on whole pixels: copied
        plain->setPosition({600, 100});
        plain->setColor({40, 200, 90});
        scene->addChild(plain);
        // Again and again: pictures that stay put come from their copies.
        for (int f = 0; f < 5; ++f)
            draw();
        return frame;
    };
    std::vector<uint8_t> white = drawWith(dot(255)), offWhite = drawWith(dot(254));
    ASSERT_EQ(white.size(), offWhite.size());
    int worst = 0;
    for (size_t i = 0; i < white.size(); ++i)
        worst = std::max(worst, std::abs(int(white[i]) - int(offWhite[i])));
    EXPECT_LE(worst, 2);
    EXPECT_TRUE(white != drawWith(dot(128))) << "the pictures must show";
}

} // namespace
} // namespace eng::test
