/*
 * Exercises a texture that keeps its pixels in memory for editing and shows them only after an
 * upload. The tests hand over an RGBA buffer by move through initWithData, change it with
 * setPixelAt or replaceData, and compare data(), the copy in memory, with getTexture()->pixels(),
 * the uploaded copy. The two may differ from a write until the next apply, and isDirty reports
 * that state. Failure paths check that the caller keeps its buffer and that the texture still
 * answers calls.
 */
#include "game/painting/CCTexture2DMutable.h"

#include "engine/app/HeadlessDriver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

using game::CCTexture2DMutable;

constexpr eng::Color4B kInk{10, 20, 30, 255};
constexpr eng::Color4B kNothing{0, 0, 0, 0};

// Widening to size_t before multiplying keeps the product out of unsigned arithmetic. The fill
// value goes into every byte, alpha included, so 9 gives pixels of (9, 9, 9, 9).
std::vector<uint8_t> rgbaBuffer(unsigned width, unsigned height, uint8_t fill = 0) {
    return std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, fill);
}

class MutableTextureTest : public ::testing::Test {
  protected:
    // A 7 × 5 texture whose content size is its pixel size, all pixels (0, 0, 0, 0).
    eng::Ptr<CCTexture2DMutable> makeTexture(unsigned width = 7, unsigned height = 5) {
        auto texture = CCTexture2DMutable::create();
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // helper has to return the texture.
        EXPECT_TRUE(texture->initWithData(rgbaBuffer(width, height), eng::PixelFormat::RGBA8888, width,
                                          height, {static_cast<float>(width), static_cast<float>(height)}));
        return texture;
    }

    // A member of the fixture, so it exists before a test body starts and outlives the textures
    // held in that body's local variables.
    eng::HeadlessDriver driver;
};

TEST_F(MutableTextureTest, TakesTheBufferWithoutCopyingOnSuccess) {
    std::vector<uint8_t> buffer = rgbaBuffer(4, 3, 9);
    // Taken before the move: a moved vector hands on its heap block, so an equal address
    // afterwards proves that no copy was made.
    const uint8_t* original = buffer.data();
    auto texture = CCTexture2DMutable::create();

    ASSERT_TRUE(texture->initWithData(std::move(buffer), eng::PixelFormat::RGBA8888, 4, 3, {4, 3}));

    EXPECT_EQ(texture->data(), original);
    EXPECT_EQ(texture->getBytesPerPixel(), 4);
    EXPECT_EQ(texture->getInitialSize(), eng::Size(4, 3));
    EXPECT_FALSE(texture->isDirty());
    ASSERT_TRUE(texture->getTexture());
    EXPECT_EQ(texture->getTexture()->getPixelsWide(), 4);
    EXPECT_EQ(texture->getTexture()->pixels()[0], 9) << "the buffer is uploaded once by initWithData";
}

TEST_F(MutableTextureTest, FailureLeavesTheBufferWithTheCaller) {
    struct Case {
        const char* what;
        size_t bytes;
        unsigned width, height;
    };
    // In the zero-size cases 16 bytes are more than enough, so only the size itself can cause the
    // refusal. The third buffer has 47 of the 48 bytes needed, and the last case would need about
    // 17 GB.
    const Case cases[] = {
        {"no width", 16, 0, 4},
        {"no height", 16, 4, 0},
        {"buffer smaller than the pixels", 4 * 3 * 4 - 1, 4, 3},
        {"width past any texture", 16, std::numeric_limits<unsigned>::max(), 1},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> buffer(c.bytes, 7);
        const uint8_t* original = buffer.data();
        auto texture = CCTexture2DMutable::create();

        EXPECT_FALSE(
            texture->initWithData(std::move(buffer), eng::PixelFormat::RGBA8888, c.width, c.height, {4, 4}))
            << c.what;

        // std::move is only a cast, so the vector is emptied only if the callee really takes it.
        // Reading it here is therefore meaningful: size and address must be unchanged.
        EXPECT_EQ(buffer.size(), c.bytes) << c.what;
        EXPECT_EQ(buffer.data(), original) << c.what;
        EXPECT_FALSE(texture->hasPixelData()) << c.what;
        EXPECT_FALSE(texture->setPixelAt({0, 0}, kInk)) << c.what;
        EXPECT_TRUE(texture->pixelAt({0, 0}) == kNothing) << c.what;
        texture->apply(); // nothing to upload, and no crash
    }
}

TEST_F(MutableTextureTest, PointsAtAndBeyondTheEdgesAreOutside) {
    struct Case {
        eng::Vec2 point;
        bool inside;
        unsigned column, row; // the pixel written when inside
    };
    // NaN compares false with every number, so a check that only rejects x < 0 or x >= width would
    // let it through to the index.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {{0, 0}, true, 0, 0},           {{6.5f, 0}, true, 6, 0}, // width − 0.5: the last column
        {{0, 4.5f}, true, 0, 4},                                 // height − 0.5: the last row
        {{6.999f, 4.999f}, true, 6, 4}, {{7, 0}, false, 0, 0},   // x = width
        {{0, 5}, false, 0, 0},                                   // y = height
        {{-0.5f, 0}, false, 0, 0},      {{0, -0.01f}, false, 0, 0},
        {{nan, 1}, false, 0, 0},        {{1, std::numeric_limits<float>::infinity()}, false, 0, 0},
    };
    for (const Case& c : cases) {
        // A fresh texture for each case, so that the dirty flag starts clear and no ink from an
        // earlier case can be read back.
        auto texture = makeTexture();
        bool written = texture->setPixelAt(c.point, kInk);
        EXPECT_EQ(written, c.inside) << c.point.x << "," << c.point.y;
        EXPECT_EQ(texture->isDirty(), c.inside) << "only a write inside marks the texture dirty";
        EXPECT_TRUE(texture->pixelAt(c.point) == (c.inside ? kInk : kNothing))
            << c.point.x << "," << c.point.y;
        if (c.inside) {
            // For (6.999, 4.999) this is pixel 7 * 4 + 6 = 34, at byte 136 of 140: the last pixel
            // of the buffer.
            const uint8_t* p = texture->data() + (7 * c.row + c.column) * 4;
            EXPECT_EQ(p[0], kInk.r) << "stored at pixelsWide · ⌊y⌋ + ⌊x⌋";
            EXPECT_EQ(p[3], kInk.a);
        }
    }
}

TEST_F(MutableTextureTest, TheSmallerOfContentSizeAndPixelSizeBoundsThePoints) {
    // Content smaller than the pixels: the content size decides.
    auto smaller = CCTexture2DMutable::create();
    // The limit itself is outside: x = 4.2 lands in column 4, while x = 4.5 is refused although
    // the pixels run on to column 7.
    ASSERT_TRUE(smaller->initWithData(rgbaBuffer(8, 8), eng::PixelFormat::RGBA8888, 8, 8, {4.5f, 3}));
    EXPECT_TRUE(smaller->setPixelAt({4.2f, 2.9f}, kInk));
    EXPECT_FALSE(smaller->setPixelAt({4.5f, 0}, kInk));
    EXPECT_FALSE(smaller->setPixelAt({0, 3}, kInk));

    // Content larger than the pixels must not reach past a row or past the buffer.
    auto larger = CCTexture2DMutable::create();
    ASSERT_TRUE(larger->initWithData(rgbaBuffer(4, 2), eng::PixelFormat::RGBA8888, 4, 2, {10, 10}));
    // Unchecked, (4, 0) would be index 4, which is the first pixel of row 1, and (0, 2) would be
    // index 8, just past the 8 pixels stored.
    EXPECT_FALSE(larger->setPixelAt({4, 0}, kInk));
    EXPECT_FALSE(larger->setPixelAt({0, 2}, kInk));
    EXPECT_FALSE(larger->setPixelAt({9, 9}, kInk));
    for (size_t i = 0; i < 4 * 2 * 4; ++i)
        EXPECT_EQ(larger->data()[i], 0);
}

TEST_F(MutableTextureTest, ApplyShowsExactlyWhatWasWrittenAndClearsDirty) {
    auto texture = makeTexture(9, 6);
    const size_t bytes = 9 * 6 * 4;
    texture->setPixelAt({1, 1}, kInk);
    texture->setPixelAt({8, 4}, {200, 100, 50, 128});
    EXPECT_NE(std::memcmp(texture->getTexture()->pixels(), texture->data(), bytes), 0)
        << "writes stay in memory until apply";

    texture->apply();
    EXPECT_FALSE(texture->isDirty());
    EXPECT_EQ(std::memcmp(texture->getTexture()->pixels(), texture->data(), bytes), 0);

    // Later writes in other rows (below and above the first ones) show after the next apply.
    texture->setPixelAt({0, 0}, kInk);
    // Rows 0 and 5 lie outside rows 1 to 4 touched by the first batch, so an upload limited to the
    // earlier rows would fail the comparison below.
    texture->setPixelAt({3, 5}, kInk);
    EXPECT_TRUE(texture->isDirty());
    texture->apply();
    EXPECT_EQ(std::memcmp(texture->getTexture()->pixels(), texture->data(), bytes), 0);

    // An apply with nothing written leaves what is shown as it is.
    texture->apply();
    EXPECT_EQ(std::memcmp(texture->getTexture()->pixels(), texture->data(), bytes), 0);
}

TEST_F(MutableTextureTest, ReplacingAllPixelsTakesTheBufferOnlyWhenItCoversThem) {
    auto texture = makeTexture(3, 2);
    // One byte short of the 24 that 3 × 2 pixels need.
    std::vector<uint8_t> tooSmall(3 * 2 * 4 - 1, 5);
    EXPECT_FALSE(texture->replaceData(std::move(tooSmall)));
    EXPECT_EQ(tooSmall.size(), 3u * 2 * 4 - 1) << "kept by the caller";
    EXPECT_FALSE(texture->isDirty());

    std::vector<uint8_t> whole(3 * 2 * 4, 5);
    const uint8_t* original = whole.data();
    ASSERT_TRUE(texture->replaceData(std::move(whole)));
    EXPECT_EQ(texture->data(), original);
    // Replacing the data changes only the memory copy; like a single pixel write, it waits for
    // apply to be shown.
    EXPECT_TRUE(texture->isDirty());
    texture->apply();
    // The pointer is still valid because the texture now owns that block.
    EXPECT_EQ(std::memcmp(texture->getTexture()->pixels(), original, 3 * 2 * 4), 0);
}

} // namespace
