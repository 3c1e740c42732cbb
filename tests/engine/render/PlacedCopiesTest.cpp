// Pictures placed alike frame after frame are drawn from copies: the frame must stay the same to the
// bit, a copy must never outlive the picture or the pixels it was made of, and pictures in motion are
// not copied at all.
#include "engine/render/PixmanCanvas.h"

#include <pixman.h>

#include <gtest/gtest.h>

#include <vector>

namespace eng {
namespace {

// A picture of 40 × 30 with an alpha gradient and colours that change from pixel to pixel, so that
// any difference in sampling shows.
struct Picture {
    std::vector<uint32_t> pixels;
    CanvasPicture picture;
    explicit Picture(uint32_t seed) : pixels(40 * 30) {
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                uint32_t a = static_cast<uint32_t>(55 + x * 5);
                uint32_t r = (seed + static_cast<uint32_t>(x * 37 + y * 11)) % (a + 1);
                uint32_t g = static_cast<uint32_t>(y * 8) % (a + 1), b = (seed * 3) % (a + 1);
                pixels[static_cast<size_t>(y * 40 + x)] = a << 24 | r << 16 | g << 8 | b;
            }
        picture = {pixels.data(), 40, 30, 40 * 4, PIXMAN_a8r8g8b8};
    }
};

SDL_Vertex vertex(float x, float y, float u, float v) {
    return {{x, y}, {255, 255, 255, 255}, {u, v}};
}

// One frame: a grey ground, then `picture` scaled to 70 × 45 at `at`, and turned a little beside it.
std::vector<uint32_t> frame(PixmanCanvas& canvas, const CanvasPicture& picture, SDL_FPoint at) {
    std::vector<uint32_t> out(160 * 120, 0);
    CanvasPicture destination{out.data(), 160, 120, 160 * 4, PIXMAN_x8r8g8b8};
    const SDL_Vertex quads[] = {vertex(at.x, at.y, 0, 0),           vertex(at.x + 70, at.y, 1, 0),
                                vertex(at.x + 70, at.y + 45, 1, 1), vertex(at.x, at.y + 45, 0, 1),
                                vertex(90.3f, 40.2f, 0, 0),         vertex(130.1f, 44.9f, 1, 0),
                                vertex(126.6f, 74.7f, 1, 1),        vertex(86.8f, 70.0f, 0, 1)};
    const int indices[] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    canvas.run(destination, {0, 0, 160, 120}, true, [&](CanvasLane& lane) {
        lane.fill({0, 0, 160, 120}, {90, 90, 90, 255}, CanvasBlend::Replace);
        lane.drawTriangles(&picture, CanvasBlend::Over, quads, 8, indices, 12);
    });
    canvas.endFrame();
    return out;
}

TEST(PlacedCopiesTest, FramesFromCopiesEqualFramesSampledAnew) {
    Picture picture(7);
    for (int lanes : {1, 2}) {
        SCOPED_TRACE(lanes);
        PixmanCanvas canvas(lanes);
        std::vector<uint32_t> first = frame(canvas, picture.picture, {10.4f, 20.7f});
        EXPECT_EQ(canvas.placedCopies().bytes(), 0u) << "nothing is copied before it has stayed put";
        for (int i = 0; i < PlacedCopies::kFramesBeforeCopy + 2; ++i)
            EXPECT_EQ(frame(canvas, picture.picture, {10.4f, 20.7f}), first);
        EXPECT_EQ(canvas.placedCopies().bytes(), (70u * 45u + 43u * 35u) * 4u) << "both quads are copied";

        // Moved by a fraction of a pixel, the picture is sampled anew, as a canvas that never copied.
        PixmanCanvas fresh(lanes);
        EXPECT_EQ(frame(canvas, picture.picture, {11.1f, 20.7f}),
                  frame(fresh, picture.picture, {11.1f, 20.7f}));
    }
}

TEST(PlacedCopiesTest, ACopyGoesWithThePixelsItWasMadeOf) {
    Picture picture(7), other(99);
    PixmanCanvas canvas(1);
    for (int i = 0; i < PlacedCopies::kFramesBeforeCopy + 1; ++i)
        frame(canvas, picture.picture, {10.4f, 20.7f});
    ASSERT_GT(canvas.placedCopies().bytes(), 0u);

    // New pixels in the same place, with a new version: the frame shows them, not the copy.
    picture.pixels = other.pixels;
    ++picture.picture.version;
    PixmanCanvas fresh(1);
    EXPECT_EQ(frame(canvas, picture.picture, {10.4f, 20.7f}), frame(fresh, picture.picture, {10.4f, 20.7f}));

    // A picture that goes takes its copies along; so does one not drawn for a while.
    canvas.forgetPicture(picture.picture.bits);
    EXPECT_EQ(canvas.placedCopies().bytes(), 0u);
    for (int i = 0; i < PlacedCopies::kFramesBeforeCopy + 1; ++i)
        frame(canvas, picture.picture, {10.4f, 20.7f});
    ASSERT_GT(canvas.placedCopies().bytes(), 0u);
    for (uint64_t i = 0; i <= PlacedCopies::kUnusedFrames + 1; ++i)
        canvas.endFrame();
    EXPECT_EQ(canvas.placedCopies().count(), 0u);
}

TEST(PlacedCopiesTest, PicturesInMotionAreNotCopied) {
    Picture picture(7);
    PixmanCanvas canvas(2);
    for (int i = 0; i < 12; ++i)
        frame(canvas, picture.picture,
              {10.0f + static_cast<float>(i) * 0.37f, 20.7f + static_cast<float>(i)});
    // Only the still, turned one is copied.
    EXPECT_EQ(canvas.placedCopies().bytes(), 43u * 35u * 4u);
}

TEST(PlacedCopiesTest, CopiesStayWithinTheirBudget) {
    PlacedCopies copies;
    int made = 0;
    auto make = [&](uint32_t*, int, int) { ++made; };
    PlacedCopies::Placing big;
    big.width = 2048, big.height = 3072; // the whole budget
    PlacedCopies::Placing more = big;
    more.height = 1;
    for (uint64_t f = 1; f <= PlacedCopies::kFramesBeforeCopy; ++f) {
        copies.find(big, f, make);
        EXPECT_EQ(copies.find(more, f, make).bits, nullptr);
    }
    EXPECT_EQ(made, 1);
    EXPECT_EQ(copies.bytes(), PlacedCopies::kBytesAtMost);
}

} // namespace
} // namespace eng
