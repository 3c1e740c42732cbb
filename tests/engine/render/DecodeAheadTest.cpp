// Pictures decoded ahead and let go: a scene that follows finds its pictures decoded ahead ready (no
// decode and no file read when it asks), pictures nobody asked for and pictures of a gone scene are let
// go once the next scene has settled (headless, nothing drawn), a picture asked for again is read
// again, and a long animation holds only the frames about to be shown.
#include "RenderFixture.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace eng::test {
namespace {

// A pack of small pictures in a folder of its own, gone with it.
class SmallPack {
  public:
    explicit SmallPack(const std::vector<std::string>& names) {
        root_ = (std::filesystem::temp_directory_path() / "lv-ahead-XXXXXX").string();
        if (!::mkdtemp(root_.data()))
            root_.clear();
        std::filesystem::create_directories(root_ + "/images");
        std::vector<uint8_t> pixels(4 * 4 * 4, 200);
        for (const std::string& name : names)
            savePng(root_ + "/images/" + name, pixels.data(), 4, 4);
    }
    ~SmallPack() { std::filesystem::remove_all(root_); }
    HeadlessOptions options() const {
        HeadlessOptions o;
        o.assetDir = root_;
        return o;
    }

  private:
    std::string root_;
};

void waitForAheadDecodes(const TextureCache& cache) {
    for (int i = 0; i < 500 && cache.aheadDecoded() < cache.aheadCount(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

Ptr<Scene> sceneShowing(const std::vector<std::string>& pictures) {
    auto scene = Scene::create();
    for (const std::string& picture : pictures)
        scene->addChild(Sprite::create(picture));
    return scene;
}

TEST(DecodeAheadTest, TheNextSceneFindsItsPicturesReadyAndUnaskedOnesGoAtTheChange) {
    SmallPack pack({"A.png", "B.png", "C.png"});
    HeadlessDriver driver(pack.options());
    TextureCache& cache = Graphics::get().textures();
    driver.runScene(Scene::create());
    driver.step();
    cache.decodeAhead({"A.png", "B.png", "A.png", "Missing.png"});
    EXPECT_EQ(cache.aheadCount(), 2u);
    waitForAheadDecodes(cache);
    EXPECT_EQ(cache.aheadDecoded(), 2u);
    size_t asked = cache.decodesAsked();

    driver.runScene(sceneShowing({"A.png"}));
    Texture* a = cache.find("A.png").get();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isDecoded()) << "ready when the scene asked";
    EXPECT_EQ(cache.decodesAsked(), asked) << "not decoded again";
    EXPECT_EQ(a->getContentSize(), Size(4, 4));
    EXPECT_FALSE(a->isPlaceholder());
    cache.decodeAhead({"A.png"});
    EXPECT_EQ(cache.aheadCount(), 1u) << "a cached picture is not decoded ahead again";

    driver.step(2); // the new scene has settled: B, decoded ahead for nothing, goes
    EXPECT_EQ(cache.aheadCount(), 0u);
    EXPECT_NE(cache.find("A.png"), nullptr);
}

TEST(DecodeAheadTest, PicturesOfAGoneSceneGoAfterItsTransitionAndAreReadAgainWhenAskedFor) {
    SmallPack pack({"A.png", "B.png"});
    HeadlessDriver driver(pack.options());
    TextureCache& cache = Graphics::get().textures();
    driver.runScene(sceneShowing({"A.png"}));
    driver.step();
    ASSERT_NE(cache.find("A.png"), nullptr);

    driver.director().replaceScene(sceneShowing({"B.png"}), TransitionKind::Fade, 0.5);
    driver.step(10);
    ASSERT_TRUE(driver.director().isInTransition());
    EXPECT_NE(cache.find("A.png"), nullptr) << "still shown while the transition runs";
    driver.advance(0.6);
    EXPECT_EQ(cache.find("A.png"), nullptr) << "nothing drew a frame, yet it went";
    EXPECT_NE(cache.find("B.png"), nullptr);

    size_t asked = cache.decodesAsked();
    driver.runScene(sceneShowing({"A.png"}));
    EXPECT_EQ(cache.decodesAsked(), asked + 1) << "read again from the pack";
    EXPECT_FALSE(cache.find("A.png")->isPlaceholder());
}

TEST(DecodeAheadTest, ALongAnimationHoldsOnlyTheFramesAboutToBeShown) {
    std::vector<std::string> frames;
    for (int i = 1; i <= 60; ++i)
        frames.push_back("F" + std::to_string(i) + ".png");
    SmallPack pack(frames);
    HeadlessDriver driver(pack.options());
    TextureCache& cache = Graphics::get().textures();
    auto sprite = Sprite::create(frames.front());
    auto scene = Scene::create();
    scene->addChild(sprite);
    driver.runScene(scene);
    driver.step();
    // Two frames a tick: every other frame is skipped over, and not kept decoded either.
    sprite->runAction(make<Animate>(frames, 1.0 / 120));
    size_t mostHeld = 0, mostAhead = 0;
    for (int f = 0; f < 40; ++f) {
        driver.step();
        mostHeld = std::max(mostHeld, cache.size());
        mostAhead = std::max(mostAhead, cache.aheadCount());
    }
    EXPECT_LE(mostHeld, 2u) << "the frame shown (and the one just left)";
    EXPECT_GT(mostAhead, 0u);
    EXPECT_LE(mostAhead, 30u);
    EXPECT_EQ(sprite->getTexture()->getPath().substr(sprite->getTexture()->getPath().size() - 7), "F60.png");
    EXPECT_EQ(cache.find("F1.png"), nullptr);
    EXPECT_EQ(cache.aheadCount(), 0u) << "nothing is left decoded ahead once the last frame shows";
    EXPECT_FALSE(sprite->getTexture()->isPlaceholder());
}

} // namespace
} // namespace eng::test
