// Frames that need not be complete (the window's) go on without a picture whose pixels are still being
// decoded, and show it once they are there; frames that must be complete (tests, screenshots) wait.
#include "RenderFixture.h"

#include <future>
#include <memory>

namespace eng::test {
namespace {

std::shared_ptr<DecodedPicture> solidPicture(int width, int height, Color4B color) {
    auto picture = std::make_shared<DecodedPicture>();
    picture->width = width, picture->height = height;
    for (int i = 0; i < width * height; ++i)
        picture->rgba.insert(picture->rgba.end(), {color.r, color.g, color.b, color.a});
    return picture;
}

TEST_F(RenderTest, APictureStillDecodingIsLeftOutOfFramesThatNeedNotBeCompleteUntilItIsThere) {
    SdlRenderer& renderer = Graphics::get().renderer();
    std::promise<std::shared_ptr<DecodedPicture>> decoding;
    Ptr<Texture> texture = Texture::createDecoding("Later.png", 8, 8, decoding.get_future().share());
    auto sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(100, 100);
    scene->addChild(sprite);

    EXPECT_FALSE(renderer.leavesOut(*texture)) << "a complete frame waits for it";
    renderer.setWaitForPictures(false);
    EXPECT_TRUE(renderer.leavesOut(*texture));
    draw();
    EXPECT_GE(renderer.picturesLeftOut(), 1);
    EXPECT_TRUE(near(at(100, 100), kBlack));

    decoding.set_value(solidPicture(8, 8, kRed));
    EXPECT_FALSE(renderer.leavesOut(*texture));
    draw();
    EXPECT_EQ(renderer.picturesLeftOut(), 0);
    EXPECT_TRUE(near(at(100, 100), kRed));
}

} // namespace
} // namespace eng::test
