// A turned picture blended in one pass must land exactly as pixman's own nearest sampling lands it:
// the same pixels sampled, the same rounding, nothing drawn outside the picture, and alike when drawn
// in pieces.
#include "engine/render/NearestOver.h"

#include <pixman.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace eng {
namespace {

// Blends one made-up picture over equal copies of one background three ways: by pixman, by the
// loop in a single call, and by the loop in three calls. All use the same fixed-point matrix, and
// the results are compared for exact equality, so a difference of one in a single channel fails.
constexpr int kPicW = 37, kPicH = 23, kOutW = 120, kOutH = 90;

std::vector<uint32_t> picture() {
    std::vector<uint32_t> pixels(kPicW * kPicH);
    for (int y = 0; y < kPicH; ++y)
        for (int x = 0; x < kPicW; ++x) {
            uint32_t a = (x * 7 + y * 13) % 5 == 0 ? 255u : static_cast<uint32_t>((x * 29 + y * 17) % 256);
            // Colours are kept no higher than alpha, as premultiplied pixels need. At x = 1, y = 0
            // alpha is 29 and red is 31 % 30 = 1. With alpha 0 the divisor is 1, so every colour
            // becomes 0.
            uint32_t r = static_cast<uint32_t>(x * 31) % (a + 1), g = static_cast<uint32_t>(y * 11) % (a + 1);
            pixels[static_cast<size_t>(y * kPicW + x)] = a << 24 | r << 16 | g << 8 | (a / 2);
        }
    return pixels;
}

std::vector<uint32_t> ground() {
    std::vector<uint32_t> pixels(kOutW * kOutH);
    // The shift happens before the OR and clears the top byte, so each background pixel is opaque
    // with scattered colours.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xff000000u | static_cast<uint32_t>(i * 2654435761u) >> 8;
    return pixels;
}

// From destination pixels to the picture's: turned by `degrees` about the centre, scaled by `scale`
// (below zero: flipped), the picture's centre at `cx`, `cy`.
pixman_transform_t placed(double degrees, double scale, double cx, double cy) {
    // The matrix leads from output to picture, so the scale divides: at scale 2 one output pixel
    // moves half a picture pixel.
    double c = std::cos(degrees * M_PI / 180) / scale, s = std::sin(degrees * M_PI / 180) / std::fabs(scale);
    // The offsets make cx, cy land on the picture's centre, 18.5, 11.5.
    double tx = kPicW / 2.0 - c * cx - s * cy, ty = kPicH / 2.0 + s * cx - c * cy;
    pixman_transform_t t = {
        {{pixman_double_to_fixed(c), pixman_double_to_fixed(s), pixman_double_to_fixed(tx)},
         {pixman_double_to_fixed(-s), pixman_double_to_fixed(c), pixman_double_to_fixed(ty)},
         {0, 0, pixman_fixed_1}}};
    return t;
}

TEST(NearestOverTest, LandsAsPixmansNearestSamplingDoes) {
    struct Case {
        double degrees, scale, cx, cy;
    };
    // Some cases fall on exact ties. Unturned at 60, 45, output pixel 60 has its centre at 60.5,
    // which maps to 60.5 - 60 + 18.5 = 19, the very edge between two picture pixels. Others push
    // the picture past the output's border.
    const Case cases[] = {{3, 1, 60, 45},   {-4, 1.3, 40.5, 30.25}, {45, 0.8, 61.7, 44.1},
                          {90, 2, 60, 45},  {180, -1.5, 20, 80},    {-30, 0.45, 110, 5},
                          {1, 1, 0.5, 0.5}, {0, 1, 60, 45},         {90, 1, 60.5, 45}};
    std::vector<uint32_t> pixels = picture();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " degrees at " << c.scale);
        pixman_transform_t t = placed(c.degrees, c.scale, c.cx, c.cy);
        std::vector<uint32_t> byPixman = ground(), byLoop = ground(), inPieces = ground();
        // Pixman works directly in the vectors' memory here, so they must outlive the images.
        pixman_image_t* source =
            pixman_image_create_bits(PIXMAN_a8r8g8b8, kPicW, kPicH, pixels.data(), kPicW * 4);
        pixman_image_t* out =
            pixman_image_create_bits(PIXMAN_a8r8g8b8, kOutW, kOutH, byPixman.data(), kOutW * 4);
        pixman_image_set_filter(source, PIXMAN_FILTER_NEAREST, nullptr, 0);
        pixman_image_set_transform(source, &t);
        pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, out, 0, 0, 0, 0, 0, 0, kOutW, kOutH);
        pixman_image_unref(source);
        pixman_image_unref(out);

        NearestOverJob job;
        job.source = pixels.data();
        // The job counts strides in pixels, where pixman was given bytes.
        job.sourceStride = kPicW, job.sourceWidth = kPicW, job.sourceHeight = kPicH;
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 3; ++column)
                job.matrix[row][column] = t.matrix[row][column];
        job.destinationStride = kOutW;
        job.destination = byLoop.data();
        nearestOver(job, 0, 0, kOutW, kOutH);
        EXPECT_TRUE(byLoop == byPixman);
        job.destination = inPieces.data();
        // The last two arguments are the end column and row, not a size. The three pieces cover
        // each pixel exactly once, since an overlap would blend it twice.
        nearestOver(job, 0, 0, 53, kOutH);
        nearestOver(job, 53, 0, kOutW, 41);
        nearestOver(job, 53, 41, kOutW, kOutH);
        EXPECT_TRUE(inPieces == byPixman);
    }
}

} // namespace
} // namespace eng
