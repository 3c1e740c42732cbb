#include "PainterFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

using namespace painting_test;
using game::CCSpriteFloodFill;
using Cells = std::vector<std::pair<int, int>>;

constexpr int kSmallBrush = 5;   // 1 × 1 cells
constexpr int kMediumBrush = 20; // 5 × 5 cells

eng::Color4B paintAt(const CCSpriteFloodFill& painter, int x, int y) {
    return painter.getPaintTexture()->pixelAt({static_cast<float>(x), static_cast<float>(y)});
}

void stroke(eng::HeadlessDriver& driver, eng::Vec2 from, eng::Vec2 to) {
    driver.touchDown(from);
    driver.touchMove(to);
    driver.touchUp(to);
}

TEST(BrushPainterTest, CreationLogsItsTwoLinesInOrder) {
    LogLines log;
    PainterWorld world(kSmallBrush);
    auto painter = CCSpriteFloodFill::create();
    ASSERT_TRUE(painter);

    auto first = std::find(log.messages.begin(), log.messages.end(), "BRUSHCREATE===0");
    auto second = std::find(log.messages.begin(), log.messages.end(), "BRUSHCREATE===1");
    ASSERT_NE(first, log.messages.end());
    ASSERT_NE(second, log.messages.end());
    EXPECT_LT(first, second);
    EXPECT_EQ(painter->getMode(), CCSpriteFloodFill::kBrushMode);
    EXPECT_FALSE(painter->isBrushEnabled());
}

TEST(BrushPainterTest, AnalysisFindsTheBoundariesTheRightWayUp) {
    PainterWorld world(kSmallBrush);
    auto painter = CCSpriteFloodFill::create();
    world.scene->addChild(painter);
    painter->createTexture(eng::Sprite::create(kCandy), kCandy, kCandy);

    ASSERT_EQ(painter->getPictureWidth(), kCandyWidth);
    ASSERT_EQ(painter->getPictureHeight(), kCandyHeight);
    EXPECT_TRUE(painter->getCurrentColour() == (eng::Color4B{255, 50, 50, 255}));
    EXPECT_EQ(painter->getPictureBox().size, eng::Size(kCandyWidth, kCandyHeight));

    // Layer row y is the picture's row y from the bottom: the band at the bottom of the file is rows 0–3.
    struct Cell {
        int x, y;
        bool boundary;
    };
    const Cell cells[] = {{5, 10, false}, {5, 23, false}, {39, 4, false}, {16, 10, true},
                          {23, 22, true}, {5, 0, true},   {5, 3, true},   {30, 1, true}};
    for (const Cell& c : cells) {
        eng::Color4B outline = c.boundary ? eng::Color4B{0, 0, 0, 255} : eng::Color4B{255, 255, 255, 255};
        EXPECT_TRUE(painter->fillColourAt(c.x, c.y) == outline) << c.x << "," << c.y;
        EXPECT_TRUE(paintAt(*painter, c.x, c.y) == outline) << c.x << "," << c.y;
    }

    painter->Change_Picture(kCandy, kCandy, {255, 0, 0, 255});
    for (const Cell& c : cells) {
        eng::Color4B clear = c.boundary ? eng::Color4B{0, 0, 0, 0} : eng::Color4B{255, 255, 255, 0};
        EXPECT_TRUE(painter->fillColourAt(c.x, c.y) == clear) << c.x << "," << c.y;
        EXPECT_TRUE(painter->initialColourAt(c.x, c.y) == clear) << c.x << "," << c.y;
        EXPECT_TRUE(paintAt(*painter, c.x, c.y) == clear) << c.x << "," << c.y;
    }
    const uint8_t* pixels = painter->getPaintTexture()->getTexture()->pixels();
    for (int i = 0; i < kCandyWidth * kCandyHeight; ++i)
        ASSERT_EQ(pixels[i * 4 + 3], 0) << "the uploaded paint is fully transparent, pixel " << i;
}

// A picture at an odd size: a transparent margin on its left (2 columns) and top (8 rows), where the
// drawing trims it, then a dark rim of 2 pixels around a light area strewn with single dark pixels, so
// that a row or column shifted or lost on the way shows.
Picture rimmedPicture(int width, int height) {
    Picture picture(width, height, {0, 0, 0, 0});
    picture.fill(2, 8, width, height, kDark);
    picture.fill(4, 10, width - 2, height - 2, kLight);
    for (int y = 10; y < height - 2; ++y)
        for (int x = 4; x < width - 2; ++x)
            if ((x * 7 + y * 3) % 5 == 0)
                picture.fill(x, y, x + 1, y + 1, kDark);
    return picture;
}

// Every cell of both grids, the paint and its upload against the picture's own pixel under it (the cell
// (x, y) lies over image column x, image row height − 1 − y); the first cell that differs, or "".
std::string firstMismatch(const CCSpriteFloodFill& painter, const Picture& picture, eng::Color4B boundary,
                          eng::Color4B paintable) {
    const uint8_t* uploaded = painter.getPaintTexture()->getTexture()->pixels();
    int width = painter.getPictureWidth();
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < painter.getPictureHeight(); ++y) {
            const uint8_t* p =
                &picture.rgba[(static_cast<size_t>(picture.height - 1 - y) * picture.width + x) * 4];
            eng::Color4B expected =
                game::painting::isDarkPixel({p[0], p[1], p[2], p[3]}) ? boundary : paintable;
            const uint8_t* u = &uploaded[(static_cast<size_t>(y) * width + x) * 4];
            if (!(painter.fillColourAt(x, y) == expected) || !(painter.initialColourAt(x, y) == expected) ||
                !(paintAt(painter, x, y) == expected) || !(eng::Color4B{u[0], u[1], u[2], u[3]} == expected))
                return "cell " + std::to_string(x) + "," + std::to_string(y);
        }
    return "";
}

TEST(BrushPainterTest, EveryCellIsSortedByItsOwnPixel) {
    struct Case {
        int width, height;
        int cellsWide, cellsHigh;
    };
    // 41 × 23: the margins' edges at 1 / 41 and 7 / 23 are where a drawing that is not an exact copy would
    // shift or blur the picture; 23 rows have a middle row. 1103 × 773: the lower-left part is kept.
    const Case cases[] = {{41, 23, 41, 23}, {1103, 773, 1100, 770}};
    for (const Case& c : cases) {
        Picture picture = rimmedPicture(c.width, c.height);
        PainterWorld world(kSmallBrush, picture);
        auto painter = CCSpriteFloodFill::create();
        world.scene->addChild(painter);
        painter->createTexture(eng::Sprite::create(kCandy), kCandy, kCandy);
        ASSERT_EQ(painter->getPictureWidth(), c.cellsWide);
        ASSERT_EQ(painter->getPictureHeight(), c.cellsHigh);
        EXPECT_EQ(firstMismatch(*painter, picture, {0, 0, 0, 255}, {255, 255, 255, 255}), "")
            << c.width << "x" << c.height << " analysed for showing";

        painter->Change_Picture(kCandy, kCandy, {255, 0, 0, 255});
        EXPECT_EQ(firstMismatch(*painter, picture, {0, 0, 0, 0}, {255, 255, 255, 0}), "")
            << c.width << "x" << c.height << " analysed for painting";
        // Analysed again after a stroke, in the same target and paint: the stroke is gone.
        painter->setBrushEnabled(true);
        painter->change_color(kBrushColour);
        stroke(world.driver(), {4, 6}, {34, 6});
        ASSERT_FALSE(paintedCells(*painter).empty());
        painter->Change_Picture(kCandy, kCandy, {255, 0, 0, 255});
        EXPECT_EQ(firstMismatch(*painter, picture, {0, 0, 0, 0}, {255, 255, 255, 0}), "")
            << c.width << "x" << c.height << " analysed again";
    }
}

TEST(BrushPainterTest, NothingShowsAfterChangePictureUntilTheFirstStroke) {
    PainterWorld world(kMediumBrush);
    const eng::Vec2 at{100, 200};
    std::vector<uint8_t> empty = world.driver().readFrame();
    auto painter = world.kitchenPainter(at);

    std::vector<uint8_t> analysed = world.driver().readFrame();
    EXPECT_EQ(analysed, empty) << "neither the paint, the picture, the overlay nor the brush shows";

    // A stroke over the light part left of the bar, from layer (4, 17) to (12, 17): rows 14–18.
    stroke(world.driver(), at + eng::Vec2(4, 17), at + eng::Vec2(12, 17));
    ASSERT_TRUE(painter->fillColourAt(8, 16) == kBrushColour);
    ASSERT_TRUE(painter->fillColourAt(8, 6) == (eng::Color4B{255, 255, 255, 0}));
    std::vector<uint8_t> painted = world.driver().readFrame();
    auto showsBrush = [&](float x, float y) {
        size_t offset =
            (static_cast<size_t>(1023 - static_cast<int>(at.y + y)) * 768 + static_cast<size_t>(at.x + x)) *
            4;
        return painted[offset] == kBrushColour.r && painted[offset + 1] == kBrushColour.g &&
               painted[offset + 2] == kBrushColour.b;
    };
    // Cell (x, y) shows at the layer's point (x, y), row 0 at the bottom.
    EXPECT_TRUE(showsBrush(8.5f, 16.5f));
    EXPECT_FALSE(showsBrush(8.5f, 6.5f)) << "row 6 is unpainted (upside down it would show row 17)";
}

TEST(BrushPainterTest, AMoveStampsTheBrushEveryFourUnits) {
    struct Case {
        float length;
        Cells painted;
    };
    // The 1 × 1 brush is 1.5 units wide: a stamp at x covers the cell under x − 0.75.
    const Case cases[] = {
        {0, {}}, {0.5f, {}}, {1, {}}, {1.5f, {{2, 10}}}, {4, {{2, 10}}}, {10, {{2, 10}, {6, 10}, {10, 10}}},
    };
    for (const Case& c : cases) {
        PainterWorld world(kSmallBrush);
        auto painter = world.kitchenPainter();
        // Starts in the light part at x = 2.8, so the stamps fall on cells 2, 6 and 10.
        stroke(world.driver(), {2.8f, 10.8f}, {2.8f + c.length, 10.8f});
        EXPECT_EQ(paintedCells(*painter), c.painted) << "a move of " << c.length;
    }
}

TEST(BrushPainterTest, BoundaryCellsAreNeverPainted) {
    PainterWorld world(kMediumBrush);
    auto painter = world.kitchenPainter();
    const size_t bytes = static_cast<size_t>(kCandyWidth) * kCandyHeight * 4;
    std::vector<uint8_t> before(painter->getPaintTexture()->data(),
                                painter->getPaintTexture()->data() + bytes);

    // Along the middle of the bar (columns 16–23): the 5 × 5 brush stays on dark cells.
    stroke(world.driver(), {20, 6}, {20, 20});
    EXPECT_EQ(paintedCells(*painter), Cells{});
    EXPECT_EQ(std::memcmp(painter->getPaintTexture()->data(), before.data(), bytes), 0);

    // Across the whole picture through the bar and along the dark band: both sides take paint, the bar
    // and the band do not.
    stroke(world.driver(), {2, 4}, {38, 4});
    Cells painted = paintedCells(*painter);
    EXPECT_FALSE(painted.empty());
    bool leftSide = false, rightSide = false;
    for (auto [x, y] : painted) {
        EXPECT_FALSE(x >= 16 && x <= 23) << x << "," << y;
        EXPECT_GE(y, 4) << x << "," << y;
        leftSide = leftSide || x < 16;
        rightSide = rightSide || x > 23;
    }
    EXPECT_TRUE(leftSide && rightSide);
}

TEST(BrushPainterTest, CellsThatAlreadyHaveTheColourAreNotWrittenAgain) {
    PainterWorld world(kSmallBrush);
    auto painter = world.kitchenPainter();
    stroke(world.driver(), {2.8f, 10.8f}, {12.8f, 10.8f});
    ASSERT_TRUE(painter->fillColourAt(6, 10) == kBrushColour);

    // A mark in the paint that the fill map does not know of: a write of the cell would cover it.
    const eng::Color4B mark{1, 2, 3, 255};
    painter->getPaintTexture()->setPixelAt({6, 10}, mark);
    painter->getPaintTexture()->apply();

    stroke(world.driver(), {2.8f, 10.8f}, {12.8f, 10.8f});
    EXPECT_TRUE(paintAt(*painter, 6, 10) == mark) << "same colour: skipped";

    painter->change_color({kBrushColour.r, kBrushColour.g, kBrushColour.b, 128});
    stroke(world.driver(), {2.8f, 10.8f}, {12.8f, 10.8f});
    EXPECT_TRUE(paintAt(*painter, 6, 10) == mark) << "only red, green and blue are compared";

    const eng::Color4B other{152, 206, 86, 255};
    painter->change_color(other);
    stroke(world.driver(), {2.8f, 10.8f}, {12.8f, 10.8f});
    EXPECT_TRUE(paintAt(*painter, 6, 10) == other);
    EXPECT_TRUE(painter->getPaintTexture()->getTexture()->pixels()[(10 * kCandyWidth + 6) * 4] == other.r)
        << "the event's upload shows it";
}

TEST(BrushPainterTest, NoStrokeWithoutTheBrushSwitchAndMode) {
    struct Case {
        bool enabled;
        int mode;
    };
    for (Case c : {Case{false, CCSpriteFloodFill::kBrushMode}, Case{true, 1}}) {
        PainterWorld world(kSmallBrush);
        auto painter = world.kitchenPainter();
        painter->setBrushEnabled(c.enabled);
        painter->setMode(c.mode);
        stroke(world.driver(), {2.8f, 10.8f}, {12.8f, 10.8f});
        EXPECT_EQ(paintedCells(*painter), Cells{}) << "enabled " << c.enabled << " mode " << c.mode;
        EXPECT_EQ(world.driver().sounds().timesPlayed("Pencil.mp3"), 0);
    }
}

// ---- pencil sound ------------------------------------------------------------------------------------

// Moves the finger 2 units back and forth at `point` once per frame for `frames` frames.
void scrubFrames(eng::HeadlessDriver& driver, eng::Vec2 point, int frames) {
    for (int f = 0; f < frames; ++f) {
        driver.step();
        driver.touchMove(point + eng::Vec2(f % 2 == 0 ? 2.0f : 0.0f, 0));
    }
}

std::vector<eng::SoundEvent> stopsOf(const eng::RecordingAudio& sounds, int id) {
    std::vector<eng::SoundEvent> stops;
    for (const auto& e : sounds.events())
        if (e.kind == eng::SoundEvent::Kind::StopEffect && e.id == id)
            stops.push_back(e);
    return stops;
}

int lastPencilId(const eng::RecordingAudio& sounds) {
    int id = 0;
    for (const auto& e : sounds.events())
        if (e.kind == eng::SoundEvent::Kind::PlayEffect && e.file == "Pencil.mp3")
            id = e.id;
    return id;
}

TEST(BrushPainterTest, PencilSoundStartsAtMostOncePerGate) {
    PainterWorld world(kSmallBrush);
    auto painter = world.kitchenPainter();
    auto& driver = world.driver();
    driver.touchDown({5, 10});
    scrubFrames(driver, {5, 10}, 60);

    std::vector<double> starts = driver.sounds().startTimes("Pencil.mp3");
    ASSERT_EQ(starts.size(), 3u) << "a second of strokes: at its start, after 0.4 s and after 0.8 s";
    for (size_t i = 1; i < starts.size(); ++i) {
        EXPECT_GE(starts[i] - starts[i - 1], CCSpriteFloodFill::kSoundGateSeconds);
        EXPECT_LT(starts[i] - starts[i - 1], CCSpriteFloodFill::kSoundGateSeconds + 1.5 / 60);
    }
}

TEST(BrushPainterTest, PencilSoundStopsWhenTheFingerLeavesThePictureBox) {
    PainterWorld world(kSmallBrush);
    auto painter = world.kitchenPainter();
    auto& driver = world.driver();
    driver.touchDown({5, 10});
    scrubFrames(driver, {5, 10}, 2);
    int id = lastPencilId(driver.sounds());
    ASSERT_NE(id, 0);

    // Outside the box (40 × 24) while the gate is closed: the sound goes on.
    scrubFrames(driver, {60, 10}, 10);
    EXPECT_TRUE(stopsOf(driver.sounds(), id).empty());
    // Once the gate is open again, the next sample outside stops it, and starts nothing new.
    scrubFrames(driver, {60, 10}, 30);
    EXPECT_EQ(stopsOf(driver.sounds(), id).size(), 1u);
    EXPECT_EQ(driver.sounds().timesPlayed("Pencil.mp3"), 1);
}

TEST(BrushPainterTest, PencilSoundStopsWhenTheFingerLifts) {
    PainterWorld world(kSmallBrush);
    auto painter = world.kitchenPainter();
    auto& driver = world.driver();
    driver.touchDown({5, 10});
    scrubFrames(driver, {5, 10}, 2);
    int id = lastPencilId(driver.sounds());
    ASSERT_NE(id, 0);

    driver.touchUp({7, 10});
    EXPECT_EQ(stopsOf(driver.sounds(), id).size(), 1u);
    EXPECT_FALSE(driver.sounds().isEffectActive(id));
}

// ---- pictures larger than the grid ------------------------------------------------------------------

TEST(BrushPainterTest, APictureLargerThanTheGridIsClippedToIt) {
    // 1200 × 800, light, with a dark band over its lowest ten rows and a dark column at x = 1150.
    Picture large(1200, 800, kLight);
    large.fill(0, 790, 1200, 800, kDark);
    large.fill(1150, 0, 1151, 800, kDark);
    LogLines log;
    PainterWorld world(kMediumBrush, large);
    auto painter = world.kitchenPainter();

    EXPECT_EQ(painter->getPictureWidth(), game::painting::kGridColumns);
    EXPECT_EQ(painter->getPictureHeight(), game::painting::kGridRows);
    EXPECT_EQ(log.count("larger than the 1100x770 grid"), 1);
    EXPECT_EQ(painter->getPaintTexture()->getPixelsWide(), 1100u);
    EXPECT_EQ(painter->getPaintTexture()->getPixelsHigh(), 770u);
    // The kept part is the lower left, still under its own pixels: the band is rows 0–9.
    EXPECT_TRUE(painter->initialColourAt(500, 9) == (eng::Color4B{0, 0, 0, 0}));
    EXPECT_TRUE(painter->initialColourAt(500, 10) == (eng::Color4B{255, 255, 255, 0}));

    // Strokes over the corner and past the grid paint what fits and nothing beyond it.
    stroke(world.driver(), {1080, 766}, {1180, 790});
    stroke(world.driver(), {1096, 20}, {1300, 20});
    EXPECT_TRUE(painter->fillColourAt(1099, 769) == kBrushColour);
    EXPECT_TRUE(painter->fillColourAt(1099, 20) == kBrushColour);
    EXPECT_TRUE(painter->getPaintTexture()->pixelAt({1099, 769}) == kBrushColour);
}

} // namespace
