// Where and how sprites land on the frame: placement, anchors, order, colour, flips, transforms.
#include "RenderFixture.h"

#include "engine/render/LayerColor.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace eng::test {
namespace {

// Each anchor gets its own sprite, drawn and sampled alone. The position stays at (100, 200), so
// the shift of the box comes from the anchor and nothing else.
TEST_F(RenderTest, AnchorDecidesWhichPointSitsOnThePosition) {
    struct Case {
        Vec2 anchor;
        Rect expected; // the sprite's box on screen, design points
    };
    // The box starts at position minus anchor times size. For anchor (0.5, 0.5) that is 100 - 0.5
    // × 40 = 80 and 200 - 0.5 × 20 = 190; for (1, 1) it is 60 and 180. Y grows upwards, so the
    // box's minimum is its lower left corner.
    const Case cases[] = {
        {{0, 0}, {100, 200, 40, 20}},
        {{0.5f, 0.5f}, {80, 190, 40, 20}},
        {{1, 1}, {60, 180, 40, 20}},
    };
    for (const Case& c : cases) {
        auto sprite = solidSprite(40, 20, kRed);
        sprite->setAnchorPoint(c.anchor);
        sprite->setPosition(100, 200);
        scene->addChild(sprite);
        draw();
        const Rect& box = c.expected;
        // The samples lie half a point inside two opposite corners and half a point outside each
        // of the four sides. A box that is one pixel off, too large or too small therefore fails
        // at least one of them.
        EXPECT_TRUE(near(at(box.minX() + 0.5f, box.minY() + 0.5f), kRed)) << c.anchor.x;
        EXPECT_TRUE(near(at(box.maxX() - 0.5f, box.maxY() - 0.5f), kRed)) << c.anchor.x;
        EXPECT_TRUE(near(at(box.minX() - 0.5f, box.midY()), kBlack)) << c.anchor.x;
        EXPECT_TRUE(near(at(box.maxX() + 0.5f, box.midY()), kBlack)) << c.anchor.x;
        EXPECT_TRUE(near(at(box.midX(), box.minY() - 0.5f), kBlack)) << c.anchor.x;
        EXPECT_TRUE(near(at(box.midX(), box.maxY() + 0.5f), kBlack)) << c.anchor.x;
        // The scene has to be emptied between cases, or the previous sprite would still be drawn
        // and could light the points that must be black.
        scene->removeAllChildren();
    }
}

TEST_F(RenderTest, LayerIgnoresAnchorForPlacement) {
    auto layer = Layer::create();
    layer->setPosition(50, 60);
    auto sprite = solidSprite(10, 10, kGreen);
    // With its own anchor at the corner the sprite starts exactly at the layer's origin, so the
    // first green pixel shows where that origin lies.
    sprite->setAnchorPoint({0, 0});
    layer->addChild(sprite);
    scene->addChild(layer);
    draw();
    // The layer's origin is its position, (50, 60), with no share of its size taken off. The pixel
    // centred on (50.5, 60.5) is the sprite's first, and the one a point to the left is already
    // background.
    EXPECT_TRUE(near(at(50.5f, 60.5f), kGreen));
    EXPECT_TRUE(near(at(49.5f, 60.5f), kBlack));
}

TEST_F(RenderTest, DrawOrderFollowsGlobalThenLocalZThenArrival) {
    // Four squares over one point; the one expected on top is listed with each arrangement.
    auto square = [&](Color4B color, int localZ, float globalZ) {
        // Squares are never removed between the draws, so each arrangement is the previous one
        // plus a new square. All of them cover (300, 300), and the colour found there names the
        // one drawn last.
        auto s = solidSprite(20, 20, color);
        s->setPosition(300, 300);
        s->setGlobalZOrder(globalZ);
        scene->addChild(s, localZ);
        return s;
    };
    square(kRed, 0, 0);
    square(kGreen, 0, 0); // later arrival on top of red
    draw();
    EXPECT_TRUE(near(at(300, 300), kGreen));

    square(kBlue, -1, 0); // lower local z: below both
    draw();
    EXPECT_TRUE(near(at(300, 300), kGreen));

    auto red = dynamic_cast<Sprite*>(scene->getChildren().back().get());
    ASSERT_NE(red, nullptr);
    // Local z 5 beats the squares at 0 and -1, whatever their order of arrival.
    square(kWhite, 5, 0);
    draw();
    EXPECT_TRUE(near(at(300, 300), kWhite));

    // Its local z of -10 is the lowest in the scene, so nothing but the global z of 1 can bring
    // this square to the top. Global z is compared first, and local z decides between equal global
    // values.
    square(kRed, -10, 1); // a higher global z wins over every local z
    draw();
    EXPECT_TRUE(near(at(300, 300), kRed));
}

TEST_F(RenderTest, ReorderingPutsTheNodeOnTopOfItsEquals) {
    auto red = solidSprite(20, 20, kRed), green = solidSprite(20, 20, kGreen);
    red->setPosition(300, 300);
    green->setPosition(300, 300);
    scene->addChild(red);
    scene->addChild(green);
    // Setting a local z counts as a fresh arrival, even where the value does not change. Red was
    // added first and would lie under green without this call.
    red->setLocalZOrder(0);
    draw();
    EXPECT_TRUE(near(at(300, 300), kRed));
}

TEST_F(RenderTest, ChildrenWithNegativeZDrawBehindTheirParent) {
    auto parent = solidSprite(20, 20, kRed);
    parent->setPosition(300, 300);
    auto behind = solidSprite(40, 40, kBlue), front = solidSprite(10, 10, kGreen);
    // A child's position is measured from its parent's lower left corner, not from the parent's
    // anchor. In a parent of 20 × 20, (10, 10) is the centre, so all three squares are centred on
    // (300, 300).
    behind->setPosition(10, 10);
    front->setPosition(10, 10);
    parent->addChild(behind, -1);
    parent->addChild(front, 1);
    scene->addChild(parent);
    draw();
    // The green square covers 295 to 305, the red one 290 to 310 and the blue one 280 to 320. So
    // 292 is red but clear of green, and 285 is reached by blue alone. With z 1 the green child is
    // drawn after its parent, with z -1 the blue one before it.
    EXPECT_TRUE(near(at(300, 300), kGreen));
    EXPECT_TRUE(near(at(292, 292), kRed));
    EXPECT_TRUE(near(at(285, 285), kBlue));
}

TEST_F(RenderTest, OpacityAndTintModulateEachVertex) {
    struct Case {
        uint8_t opacity;
        Color3B tint;
        Color4B texture;
        Color4B expected; // over black
    };
    // Over black a channel comes out as texture × tint × alpha, each taken as a share of 255.
    // White at opacity 128 gives 255 × 128 / 255 = 128, and a texture alpha of 64 at full opacity
    // gives 64 in the same way. The frame itself stays opaque, hence the 255 at the end.
    const Case cases[] = {
        {255, {255, 255, 255}, kRed, kRed},   {128, {255, 255, 255}, kWhite, {128, 128, 128, 255}},
        {255, {0, 255, 0}, kWhite, kGreen},   {255, {255, 128, 0}, kWhite, {255, 128, 0, 255}},
        {0, {255, 255, 255}, kWhite, kBlack}, {255, {255, 255, 255}, {255, 255, 255, 64}, {64, 64, 64, 255}},
    };
    for (const Case& c : cases) {
        auto sprite = solidSprite(20, 20, c.texture);
        sprite->setPosition(200, 200);
        sprite->setOpacity(c.opacity);
        sprite->setColor(c.tint);
        scene->addChild(sprite);
        draw();
        // The tolerance of 3 leaves room for rounding in the products.
        EXPECT_TRUE(near(at(200, 200), c.expected, 3)) << int(c.opacity);
        scene->removeAllChildren();
    }
}

TEST_F(RenderTest, CascadedOpacityMultipliesDownTheTree) {
    auto parent = Node::create();
    // The parent is a plain node without a picture, so the grey can come only from its opacity
    // passed down to the child: 255 × 128 / 255 = 128.
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    auto sprite = solidSprite(20, 20, kWhite);
    sprite->setPosition(200, 200);
    parent->addChild(sprite);
    scene->addChild(parent);
    draw();
    EXPECT_TRUE(near(at(200, 200), {128, 128, 128, 255}, 3));
}

TEST_F(RenderTest, FlipsAndNegativeScaleMirrorThePicture) {
    // Left half red, right half blue; the bottom rows (of the picture) green.
    std::vector<uint8_t> pixels(20 * 20 * 4);
    // Row 0 of the buffer is the top of the picture, so rows 16 to 19 are the green strip at the
    // bottom.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            Color4B c = y >= 16 ? kGreen : x < 10 ? kRed : kBlue;
            uint8_t* p = &pixels[static_cast<size_t>(y * 20 + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    auto texture = Texture::createFromPixels(pixels.data(), 20, 20);
    struct Case {
        bool flipX, flipY;
        float scaleX;
        Color4B left, bottom;
    };
    // Mirroring by flag and by a scale of -1 must give the same picture. The sprite is anchored at
    // its centre, so a negative scale turns it over in place and it still covers 390 to 410 both
    // ways.
    const Case cases[] = {
        {false, false, 1, kRed, kGreen},
        {true, false, 1, kBlue, kGreen},
        {false, false, -1, kBlue, kGreen},
        {false, true, 1, kRed, kRed},
    };
    for (const Case& c : cases) {
        auto sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(400, 400);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        sprite->setScaleX(c.scaleX);
        scene->addChild(sprite);
        draw();
        // This point is 2.5 from the left and 4.5 from the top: column 2, row 4. Flipped in y it
        // shows row 19 - 4 = 15, the last one above the green strip, so the left colour can be
        // checked in all the cases.
        EXPECT_TRUE(near(at(392.5f, 405.5f), c.left)) << c.flipX << c.flipY << c.scaleX;
        // This point is 1.5 above the lower edge, in row 18, which is green. Flipped in y it shows
        // row 1, which is red.
        EXPECT_TRUE(near(at(392.5f, 391.5f), c.bottom)) << c.flipX << c.flipY << c.scaleX;
        scene->removeAllChildren();
    }
}

TEST_F(RenderTest, RotatedParentWithNonUniformChildScaleIsExact) {
    auto parent = Node::create();
    parent->setPosition(384, 512);
    parent->setRotation(30);
    // Unequal scale on a rotated parent with a rotated child shears the child's box into a
    // parallelogram. Code that carried just a position, an angle and two scales down the tree
    // could not draw that.
    parent->setScale(1.5f, 0.75f);
    auto child = solidSprite(40, 40, kGreen);
    child->setPosition(30, 10);
    child->setRotation(-50);
    child->setScale(2.0f, -0.5f);
    parent->addChild(child);
    scene->addChild(parent);
    draw();
    // Every pixel clearly inside the child's box is green, every pixel clearly outside is black.
    AffineTransform toChild = child->getWorldToNodeTransform();
    int inside = 0;
    for (float y = 400; y < 620; y += 3)
        for (float x = 270; x < 500; x += 3) {
            // The sample is taken back into the child's own space, where the box is again a plain
            // square from 0 to 40 on both axes.
            Vec2 local = toChild.apply({x + 0.5f, y + 0.5f});
            // Samples near the edges are left unchecked. The margin is wider in y because the
            // child is squeezed there: one screen pixel spans up to 2.7 local units in y but less
            // than 0.7 in x.
            bool in = local.x > 2 && local.x < 38 && local.y > 4 && local.y < 36;
            bool out = local.x < -2 || local.x > 42 || local.y < -6 || local.y > 46;
            if (in) {
                ++inside;
                ASSERT_TRUE(near(at(x, y), kGreen)) << x << "," << y;
            } else if (out) {
                ASSERT_TRUE(near(at(x, y), kBlack)) << x << "," << y;
            }
        }
    // Guards against a loop that finds nothing to check. The inner box covers 36 × 32 × 1.125 =
    // 1296 pixels, and with one sample in 3 × 3 about 144 are expected.
    EXPECT_GT(inside, 100);
}

TEST_F(RenderTest, SubRectangleShowsOnlyThatPartOfTheTexture) {
    std::vector<uint8_t> pixels(4 * 2 * 4);
    const Color4B row[4] = {kRed, kGreen, kBlue, kWhite};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            uint8_t* p = &pixels[static_cast<size_t>(y * 4 + x) * 4];
            p[0] = row[x].r, p[1] = row[x].g, p[2] = row[x].b, p[3] = 255;
        }
    // The rectangle is in texture pixels: column 2, one wide and two high, which is the blue
    // column between green and white.
    auto sprite = Sprite::createWithTexture(Texture::createFromPixels(pixels.data(), 4, 2), Rect(2, 0, 1, 2));
    EXPECT_EQ(sprite->getContentSize(), Size(1, 2));
    sprite->setScale(20);
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    draw();
    EXPECT_TRUE(near(at(100, 100), kBlue));
    // Scaled by 20 the sprite covers 90 to 110 across. One point inside its left edge is where a
    // texture coordinate slightly off would let the green neighbour show.
    EXPECT_TRUE(near(at(91, 100), kBlue));
}

TEST_F(RenderTest, PicturesWithTransparentMarginsAreCopiedPixelForPixel) {
    struct Case {
        int width, height, left, top; // transparent columns on the left, rows at the top
    };
    // The drawn part starts a pixel inside the margins: at 1 / 41 and 7 / 23, and 7 / 654 (the kitchen's
    // candy), a texture coordinate times the size falls a hair short of the edge.
    const Case cases[] = {{41, 23, 2, 8}, {480, 654, 8, 8}, {40, 24, 3, 3}};
    std::string folder = (std::filesystem::temp_directory_path() / "margins-XXXXXX").string();
    // mkdtemp writes the unique name over the X characters in place, so the string has to be
    // writable and folder holds the real path afterwards.
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    for (const Case& c : cases) {
        // The buffer starts as zeros, so whatever the loop below skips stays a transparent margin.
        std::vector<uint8_t> picture(static_cast<size_t>(c.width) * c.height * 4, 0);
        for (int y = c.top; y < c.height; ++y)
            for (int x = c.left; x < c.width; ++x) {
                uint8_t* p = &picture[(static_cast<size_t>(y) * c.width + x) * 4];
                // The colour depends on both x and y, wrapping at 256, so a copy shifted by one
                // column or row does not match. At x = 2, y = 8 red is 74 + 88 = 162.
                p[0] = static_cast<uint8_t>(x * 37 + y * 11), p[1] = static_cast<uint8_t>(x * y);
                p[2] = static_cast<uint8_t>(y * 53 - x), p[3] = 255;
            }
        // The height differs in each case, so no case loads a file written by another.
        std::string path = folder + "/margins" + std::to_string(c.height) + ".png";
        ASSERT_TRUE(savePng(path, picture.data(), c.width, c.height));
        auto sprite = Sprite::createWithTexture(Texture::createFromFile(path));
        sprite->setAnchorPoint({0, 0});
        // The target has the picture's exact size and the sprite sits at its corner, so one
        // texture pixel falls on one target pixel and the result can be compared byte by byte.
        auto target = RenderTexture::create(c.width, c.height); // transparent when made
        target->begin();
        target->visit(*sprite);
        target->end();
        std::vector<uint8_t> drawn = target->readPixels();
        // The sizes must match before the loop below, which reads both buffers with one index.
        ASSERT_EQ(drawn.size(), picture.size());
        size_t first = 0;
        // Stops at the first byte that differs, so a failure names one pixel instead of printing
        // both buffers. For a width of 41, byte 1320 is pixel 330, at column 330 % 41 = 2 and row
        // 330 / 41 = 8.
        while (first < picture.size() && drawn[first] == picture[first])
            ++first;
        EXPECT_EQ(first, picture.size()) << c.width << "x" << c.height << ": first difference at pixel "
                                         << first / 4 % c.width << "," << first / 4 / c.width;
    }
    std::error_code ignored;
    // The overload with an error code does not throw when the folder cannot be removed, so
    // cleaning up cannot fail the test.
    std::filesystem::remove_all(folder, ignored);
}

TEST_F(RenderTest, InvisibleNodesHideTheirSubtree) {
    auto parent = Node::create();
    auto sprite = solidSprite(20, 20, kRed);
    sprite->setPosition(100, 100);
    parent->addChild(sprite);
    scene->addChild(parent);
    // The flag is set on the parent alone. The sprite's own flag is not touched, so it must vanish
    // because the walk stops at its parent.
    parent->setVisible(false);
    draw();
    EXPECT_TRUE(near(at(100, 100), kBlack));
}

TEST_F(RenderTest, LayerColorFillsWithItsColourAndOpacity) {
    auto dimmer = LayerColor::create({0, 0, 255, 255}, 100, 50);
    dimmer->setPosition(10, 10);
    scene->addChild(dimmer);
    draw();
    // The layer's lower left corner is its position, so it covers 10 to 110 across and 10 to 60
    // up. The samples are its first and last pixels and the one just past the right side.
    EXPECT_TRUE(near(at(10.5f, 10.5f), kBlue));
    EXPECT_TRUE(near(at(109.5f, 59.5f), kBlue));
    EXPECT_TRUE(near(at(110.5f, 30), kBlack));
    // The opacity is changed between two frames on the same node, so the second draw has to take
    // up the new value: 255 × 128 / 255 = 128 of blue over black.
    dimmer->setOpacity(128);
    draw();
    EXPECT_TRUE(near(at(50, 30), {0, 0, 128, 255}, 3));
}

TEST_F(RenderTest, OneTextureAndBlendDrawInOneCall) {
    auto texture = solidTexture(8, 8, kRed);
    for (int i = 0; i < 100; ++i) {
        auto sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(static_cast<float>(10 + i * 7), 500);
        scene->addChild(sprite);
    }
    draw();
    // The hundred sprites share texture and blend mode and follow each other in draw order, so
    // their triangles can go out together.
    EXPECT_EQ(drawCalls(), 1);

    auto other = solidSprite(8, 8, kGreen);
    scene->addChild(other);
    auto again = Sprite::createWithTexture(texture);
    scene->addChild(again);
    draw();
    // The green sprite splits the run: a hundred red, one green, one red. The last sprite cannot
    // join the first batch although it has the same texture, because it would then be drawn before
    // the green one.
    EXPECT_EQ(drawCalls(), 3);
}

TEST_F(RenderTest, AdditiveBlendingAddsToWhatIsBelow) {
    auto below = solidSprite(20, 20, {100, 0, 0, 255});
    auto above = solidSprite(20, 20, {100, 50, 0, 255});
    below->setPosition(200, 200);
    above->setPosition(200, 200);
    above->setBlendMode(BlendMode::Additive);
    scene->addChild(below);
    scene->addChild(above);
    draw();
    // Opaque colours add channel by channel: 100 + 100 = 200 and 0 + 50 = 50. Normal blending
    // would have left the upper sprite's (100, 50, 0).
    EXPECT_TRUE(near(at(200, 200), {200, 50, 0, 255}));
}

} // namespace
} // namespace eng::test

namespace eng::test {
namespace {

TEST_F(RenderTest, AnimateShowsEachFrameInTurnAndKeepsTheLast) {
    const Color4B colours[3] = {kRed, kGreen, kBlue};
    std::vector<std::string> frames;
    for (int i = 0; i < 3; ++i) {
        // The frames are 4, 5 and 6 pixels wide, so the sprite's width tells which one is showing
        // without drawing anything.
        auto texture = solidTexture(4 + i, 4, colours[i]);
        frames.push_back(driver.dataDir() + "/frame" + std::to_string(i) + ".png");
        ASSERT_TRUE(savePngOf(*texture, frames.back()));
    }
    auto sprite = Sprite::create(frames[0]);
    scene->addChild(sprite);
    // Three frames of 0.1 seconds, played twice, last 3 × 0.1 × 2 = 0.6 seconds.
    auto animate = make<Animate>(frames, 0.1, 2);
    EXPECT_DOUBLE_EQ(animate->getDuration(), 0.6);
    sprite->runAction(animate);
    std::vector<float> widths;
    for (int step = 0; step < 8; ++step) {
        driver.advance(0.1);
        widths.push_back(sprite->getContentSize().width);
    }
    // The first step still shows frame 0, and the sixth reaches the last frame of the second
    // round. Steps seven and eight come after the end and must leave that frame in place.
    EXPECT_EQ(widths, (std::vector<float>{4, 5, 6, 4, 5, 6, 6, 6}));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(sprite->getFileName(), frames[2]);
}

TEST_F(RenderTest, TrianglesWithABadIndexAreDroppedNotReadOutOfRange) {
    SdlRenderer& renderer = Graphics::get().renderer();
    const Vertex triangle[3] = {{{100, 100}, {}, kRed}, {{200, 100}, {}, kRed}, {{100, 200}, {}, kRed}};
    // The second triangle names vertex 7 where there are just three. It is left out whole, while
    // the valid triangle in the same call is still drawn.
    const int indices[6] = {0, 1, 2, 0, 1, 7};
    renderer.drawFrame(driver.director());
    // The triangles go on top of a frame already drawn and are read back by hand, before at()
    // samples them. There is no texture, so the vertex colours fill the shape.
    renderer.addTriangles(nullptr, BlendMode::Normal, triangle, 3, indices, 6);
    frame = renderer.readPixels();
    EXPECT_TRUE(near(at(120, 120), kRed));
    // The long side runs along x + y = 300. The point (120, 120) lies inside it, and (190, 190)
    // lies beyond it.
    EXPECT_TRUE(near(at(190, 190), kBlack));
}

} // namespace
} // namespace eng::test

namespace eng::test {
namespace {

TEST_F(RenderTest, PremultipliedPicturesBlendLikeTheirStraightTwins) {
    auto background = LayerColor::create(kWhite);
    scene->addChild(background);
    auto straight = solidSprite(20, 20, {255, 0, 0, 128});
    // The same half-transparent red with its colour already multiplied by alpha: 255 × 128 / 255 =
    // 128.
    auto premultiplied = Sprite::createWithTexture(solidTexture(20, 20, {128, 0, 0, 128}));
    premultiplied->getTexture()->setPremultipliedAlpha(true);
    // The flag on the texture and the blend mode on the sprite go together: the colour must not be
    // multiplied by alpha a second time when it is drawn.
    premultiplied->setBlendMode(BlendMode::Premultiplied);
    straight->setPosition(100, 100);
    premultiplied->setPosition(200, 100);
    scene->addChild(straight);
    scene->addChild(premultiplied);
    draw();
    // Over white, 127 / 255 of the background remains. Red is 128 + 127 = 255 and green is 0 + 127
    // = 127, by either route.
    EXPECT_TRUE(near(at(100, 100), {255, 127, 127, 255}, 3));
    EXPECT_TRUE(near(at(200, 100), {255, 127, 127, 255}, 3));
}

} // namespace
} // namespace eng::test
