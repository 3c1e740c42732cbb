// Labels (fonts, fallback, layout) and progress bars (bar and radial).
#include "RenderFixture.h"

#include "engine/render/Label.h"
#include "engine/render/ProgressBar.h"

namespace eng::test {
namespace {

// How many pixels of a design rectangle are not black.
int litPixels(const RenderTest& t, Rect box, const std::function<Color4B(float, float)>& at) {
    (void)t;
    // Samples are taken at half points, one for each whole point of the box, so the count is the
    // lit area in design points.
    int lit = 0;
    for (float y = box.minY() + 0.5f; y < box.maxY(); y += 1)
        for (float x = box.minX() + 0.5f; x < box.maxX(); x += 1) {
            Color4B c = at(x, y);
            // The channels are joined bit by bit, which gives at least the largest of them. A
            // faint (32, 16, 0) gives 48 and counts, while (32, 8, 0) gives 40 and does not.
            lit += (c.r | c.g | c.b) > 40 ? 1 : 0;
        }
    return lit;
}

class LabelTest : public RenderTest {
  protected:
    int lit(Rect box) {
        return litPixels(*this, box, [this](float x, float y) { return at(x, y); });
    }
};

TEST_F(LabelTest, UnknownFontFallsBackWithOneLogLine) {
    LogCapture log;
    auto a = Label::createWithSystemFont("Hello", "Arial", 32);
    auto b = Label::createWithSystemFont("again", "Arial", 20);
    // The second label asks for the same missing font at another size, and that must not log
    // again.
    EXPECT_EQ(log.count("Arial"), 1);
    EXPECT_GT(a->getContentSize().width, 40);
    EXPECT_GT(a->getContentSize().height, 20);
    a->setPosition(200, 500);
    scene->addChild(a);
    draw();
    EXPECT_GT(lit(Rect(150, 470, 100, 60)), 50);
}

TEST_F(LabelTest, TextColourAndTintShowInThePixels) {
    auto label = Label::createWithTTF("MMMM", "DejaVuSans.ttf", 60);
    label->setTextColor({255, 0, 0});
    label->setPosition(384, 512);
    scene->addChild(label);
    draw();
    int red = 0, other = 0;
    for (float y = 480; y < 545; y += 1)
        for (float x = 280; x < 490; x += 1) {
            Color4B c = at(x, y);
            if (c.r > 200)
                ++red;
            // Smoothed edges of red text on black are darker reds, so green and blue stay low
            // everywhere. A text colour that was ignored or mixed with white would show up here.
            other += (c.g > 40 || c.b > 40) ? 1 : 0;
        }
    EXPECT_GT(red, 500);
    EXPECT_EQ(other, 0);
}

TEST_F(LabelTest, DimensionsFixTheSizeAndAlignmentPlacesTheText) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        Rect litArea, darkArea; // in the label's 400 × 200 box, placed at (100, 300)
    };
    // The label covers 100 to 500 across and 300 to 500 up. Text at the left and top must light
    // the corner from (100, 420), and the 150 columns at the right must stay black.
    const Case cases[] = {
        {TextHAlignment::Left, TextVAlignment::Top, {100, 420, 100, 80}, {350, 300, 150, 200}},
        {TextHAlignment::Right, TextVAlignment::Bottom, {400, 300, 100, 80}, {100, 400, 250, 100}},
        {TextHAlignment::Center, TextVAlignment::Center, {250, 360, 100, 80}, {100, 300, 80, 200}},
    };
    for (const Case& c : cases) {
        auto label = Label::createWithTTF("Wow", "", 48, Size(400, 200), c.h, c.v);
        EXPECT_EQ(label->getContentSize(), Size(400, 200));
        label->setAnchorPoint({0, 0});
        label->setPosition(100, 300);
        scene->addChild(label);
        draw();
        EXPECT_GT(lit(c.litArea), 100) << int(c.h);
        EXPECT_EQ(lit(c.darkArea), 0) << int(c.h);
        // Without this the text of the previous case would still be there and light the area that
        // must be dark.
        scene->removeAllChildren();
    }
}

TEST_F(LabelTest, OutlineWidensTheTextAndTakesItsColour) {
    auto plain = Label::createWithTTF("A", "", 40);
    auto outlined = Label::createWithTTF("A", "", 40);
    outlined->enableOutline({0, 0, 255}, 3);
    // The outline of 3 goes round the glyph on both sides, so the width grows by 2 × 3 = 6.
    EXPECT_EQ(outlined->getContentSize().width, plain->getContentSize().width + 6);
    outlined->setPosition(300, 300);
    scene->addChild(outlined);
    draw();
    // Only strong blue with little red is counted below, so white or grey pixels of the letter
    // itself do not pass for outline.
    int blue = 0;
    for (float y = 270; y < 330; y += 1)
        for (float x = 270; x < 330; x += 1)
            blue += at(x, y).b > 200 && at(x, y).r < 60 ? 1 : 0;
    EXPECT_GT(blue, 30);
}

TEST_F(LabelTest, EmptyTextHasNoPictureAndChangesAreKept) {
    auto label = Label::createWithTTF("", "", 30);
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    scene->addChild(label);
    // Drawing a label that has no picture must simply go through; the text set afterwards then
    // gives it a size.
    draw();
    label->setString("12");
    EXPECT_EQ(label->getString(), "12");
    EXPECT_GT(label->getContentSize().width, 0);
    float oneLine = label->getContentSize().height;
    label->enableBold();
    EXPECT_TRUE(label->getDef().bold);
    label->setString("1\n2");
    // Half as much again is clearly more than one line, without fixing the exact line spacing.
    EXPECT_GT(label->getContentSize().height, oneLine * 1.5f);
}

class ProgressBarTest : public RenderTest {
  protected:
    Ptr<ProgressBar> bar(ProgressType type) {
        auto b = ProgressBar::create(solidSprite(100, 100, kWhite));
        b->setType(type);
        b->setPosition(384, 512); // covers 334 … 434, 462 … 562
        scene->addChild(b);
        return b;
    }
    // Offsets are from the bar's centre, with y upwards. The picture is white on black, so the red
    // channel alone tells lit from dark.
    bool litAt(float dx, float dy) {
        Color4B c = at(384 + dx, 512 + dy);
        return c.r > 128;
    }
};

TEST_F(ProgressBarTest, HorizontalBarGrowsFromItsMidpoint) {
    auto b = bar(ProgressType::Bar);
    b->setMidpoint({0, 0.5f});
    b->setBarChangeRate({1, 0});
    // The midpoint is the edge that stays put. At x = 0 half of the 100 points reaches from 334 to
    // 384, so 10 points right of the centre is dark.
    b->setPercentage(50);
    draw();
    EXPECT_TRUE(litAt(-40, 40));
    EXPECT_TRUE(litAt(-40, -40));
    EXPECT_FALSE(litAt(10, 0));
    // With the midpoint at the right edge the same half lies from 384 to 434. The change has to
    // show without setting the percentage again.
    b->setMidpoint({1, 0.5f});
    draw();
    EXPECT_FALSE(litAt(-10, 0));
    EXPECT_TRUE(litAt(40, 0));
    b->setPercentage(150);
    // Values above 100 are held at 100, not stored as given.
    EXPECT_EQ(b->getPercentage(), 100);
}

TEST_F(ProgressBarTest, VerticalBarFromTheBottom) {
    auto b = bar(ProgressType::Bar);
    b->setMidpoint({0.5f, 0});
    b->setBarChangeRate({0, 1});
    // A quarter of the 100 points is 25, so the bar is lit from -50 to -25 below the centre: -30
    // is inside, -20 is not.
    b->setPercentage(25);
    draw();
    EXPECT_TRUE(litAt(-45, -45));
    EXPECT_TRUE(litAt(45, -30));
    EXPECT_FALSE(litAt(0, -20));
}

TEST_F(ProgressBarTest, RadialSweepsClockwiseFromTwelve) {
    auto b = bar(ProgressType::Radial);
    b->setPercentage(25);
    draw();
    EXPECT_TRUE(litAt(30, 30));   // top right
    EXPECT_FALSE(litAt(-30, 30)); // top left
    EXPECT_FALSE(litAt(30, -30)); // bottom right
    // 62.5 percent is 225 degrees clockwise from the top. The point (-5, -45) lies at about 186
    // degrees and is lit; (-45, -5) lies at about 264 and is still dark.
    b->setPercentage(62.5f);
    draw();
    EXPECT_TRUE(litAt(30, -30));
    EXPECT_TRUE(litAt(-5, -45)); // just past six o'clock
    EXPECT_FALSE(litAt(-45, -5));
    // In reverse the same quarter runs from the top to the left, so the two upper points change
    // places.
    b->setReverseDirection(true);
    b->setPercentage(25);
    draw();
    EXPECT_TRUE(litAt(-30, 30));
    EXPECT_FALSE(litAt(30, 30));
}

TEST_F(ProgressBarTest, ProgressToMovesThePercentageOverTime) {
    auto b = bar(ProgressType::Bar);
    b->setPercentage(20);
    b->runAction(make<ProgressTo>(1.0, 80));
    driver.advance(0.5);
    // Halfway through the second the value is 20 + 60 × 0.5 = 50. The tolerance of 3 allows for
    // time moving in whole frames.
    EXPECT_NEAR(b->getPercentage(), 50, 3);
    // The total is now 1.1 seconds, past the end. The value must land on 80 and not run beyond it.
    driver.advance(0.6);
    EXPECT_FLOAT_EQ(b->getPercentage(), 80);
}

} // namespace
} // namespace eng::test
