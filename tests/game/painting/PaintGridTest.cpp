/*
 * Checks the arithmetic of brush painting without a texture or touch input: cell indexing, the
 * cells a brush covers, the stamps along a stroke and the test for dark pixels.
 */
#include "game/painting/PaintGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace game::painting;

// The index is x * 770 + y, so neighbours in a column are adjacent and a step to the next column
// skips 770 cells.
TEST(PaintGridTest, CellIndexRunsDownEachColumn) {
    EXPECT_EQ(CellGrid::indexOf(0, 1), 1u);
    EXPECT_EQ(CellGrid::indexOf(1, 0), 770u);
    EXPECT_EQ(CellGrid::indexOf(1099, 769), 1100u * 770u - 1);
    CellGrid grid;
    EXPECT_TRUE(grid.at(1099, 769) == (eng::Color4B{0, 0, 0, 0})) << "a new grid is all zero";
}

TEST(PaintGridTest, FootprintIsTheRectangleUnderTheBrush) {
    struct Case {
        eng::Size brush;
        int columns, rows;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each count is the largest whole number strictly below the size, and at least 0: 36 gives 35,
    // 10.2 gives 10 and 1 gives 0.
    const Case cases[] = {
        {{36, 36}, 35, 35}, // the default brush: 120 pixels at scale 0.3
        {{1.5f, 1.5f}, 1, 1}, {{10.2f, 4}, 10, 3}, {{1, 1}, 0, 0},       {{0, 0}, 0, 0},
        {{-5, 8}, 0, 7},      {{nan, nan}, 0, 0},  {{500, 20}, 400, 19}, // at most 400 columns
    };
    for (const Case& c : cases) {
        BrushFootprint footprint = rectangleFootprint(c.brush);
        EXPECT_EQ(footprint.columnCount, c.columns) << c.brush.width << " x " << c.brush.height;
        for (int i = 0; i < footprint.columnCount; ++i) {
            EXPECT_EQ(footprint.firstRow[static_cast<size_t>(i)], 0);
            EXPECT_EQ(footprint.rowCount[static_cast<size_t>(i)], c.rows);
        }
    }
}

TEST(PaintGridTest, StrokeSamplesEveryFourUnitsBelowTheWholeDistance) {
    struct Case {
        eng::Vec2 to;
        std::vector<float> along; // distances of the stamps from the start
    };
    // A length of 1 or less gives no stamp. Beyond that the length is cut to a whole number and
    // stamps fall at 0, 4, 8 while below it: 4.9 becomes 4 and gives only 0, but 5 gives 0 and 4.
    const Case cases[] = {
        {{0, 0}, {}},         {{1, 0}, {}},        {{0.6f, 0.8f}, {}}, // 1 unit, diagonally
        {{1.01f, 0}, {0}},    {{4, 0}, {0}},       {{4.9f, 0}, {0}},     {{5, 0}, {0, 4}},
        {{10, 0}, {0, 4, 8}}, {{6, 8}, {0, 4, 8}}, {{12, 0}, {0, 4, 8}},
    };
    for (const Case& c : cases) {
        std::vector<float> along;
        // The stroke starts at the origin, so a stamp's length is its distance along the stroke.
        forEachStrokeSample({0, 0}, c.to, [&](eng::Vec2 p) { along.push_back(p.length()); });
        ASSERT_EQ(along.size(), c.along.size()) << c.to.x << "," << c.to.y;
        for (size_t i = 0; i < along.size(); ++i)
            EXPECT_NEAR(along[i], c.along[i], 1e-4) << c.to.x << "," << c.to.y;
    }
    int calls = 0;
    // A loop running up to an infinite distance would never end, so no stamp is expected.
    forEachStrokeSample({0, 0}, {std::numeric_limits<float>::infinity(), 0}, [&](eng::Vec2) { ++calls; });
    EXPECT_EQ(calls, 0);
}

TEST(PaintGridTest, DarkMeansEveryChannelAtMostOneHundred) {
    // The limit of 100 is inclusive, and alpha does not count: 255 here still gives a dark pixel.
    EXPECT_TRUE(isDarkPixel({100, 100, 100, 255}));
    EXPECT_TRUE(isDarkPixel({0, 0, 0, 0}));
    EXPECT_FALSE(isDarkPixel({101, 0, 0, 255}));
    EXPECT_FALSE(isDarkPixel({0, 0, 101, 255}));
}

} // namespace
