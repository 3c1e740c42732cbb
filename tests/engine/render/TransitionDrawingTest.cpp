// What a frame shows while the Director runs a transition between two scenes.
#include "RenderFixture.h"

#include "engine/render/LayerColor.h"
#include "engine/render/TextureCache.h"

#include <filesystem>
#include <unistd.h>

namespace eng::test {
namespace {

class TransitionDrawingTest : public RenderTest {
  protected:
    TransitionDrawingTest() {
        scene->addChild(LayerColor::create(kRed));
        incoming = Scene::create();
        incoming->addChild(LayerColor::create(kGreen));
    }
    void start(TransitionKind kind) {
        driver.director().replaceScene(incoming, kind, 1.0);
        driver.step();
        ASSERT_TRUE(driver.director().isInTransition());
    }
    // Advances to the given fraction of the 1 s transition.
    void advanceTo(double fraction) {
        while (driver.director().isInTransition() &&
               driver.director().getTransition().progress() < fraction - 1e-9)
            driver.step();
    }
    Ptr<Scene> incoming;
};

TEST_F(TransitionDrawingTest, FadeGoesThroughBlackFromOneSceneToTheOther) {
    start(TransitionKind::Fade);
    advanceTo(0.25);
    draw();
    EXPECT_GT(at(384, 512).r, 90);
    EXPECT_LT(at(384, 512).r, 170);
    EXPECT_EQ(at(384, 512).g, 0);
    advanceTo(0.5);
    draw();
    EXPECT_LT(at(384, 512).r + at(384, 512).g, 12);
    advanceTo(0.75);
    draw();
    EXPECT_EQ(at(384, 512).r, 0);
    EXPECT_GT(at(384, 512).g, 90);
    advanceTo(1.01);
    driver.step();
    draw();
    EXPECT_FALSE(driver.director().isInTransition());
    EXPECT_TRUE(near(at(384, 512), kGreen));
}

TEST_F(TransitionDrawingTest, RoundFadeClosesACircleOnTheOldSceneAndOpensOnTheNew) {
    start(TransitionKind::RoundFade);
    advanceTo(0.25);
    draw();
    EXPECT_TRUE(near(at(384, 512), kRed));    // inside the circle
    EXPECT_TRUE(near(at(384, 1000), kBlack)); // near the top edge, outside it
    EXPECT_TRUE(near(at(5, 5), kBlack));
    advanceTo(0.75);
    draw();
    EXPECT_TRUE(near(at(384, 512), kGreen));
    EXPECT_TRUE(near(at(5, 5), kBlack));
}

// Drawn frame by frame, as in a window, a fade shows a copy of the outgoing scene's last frame, and
// that scene and its pictures go at once instead of when the fade ends; every frame looks the same as
// when the scene itself is drawn, in the next fade too (the copy's room is kept from one to the next).
TEST_F(TransitionDrawingTest, AFadeDrawnFrameByFrameLetsTheOutgoingSceneGoAtOnceAndLooksTheSame) {
    const std::string picture =
        (std::filesystem::temp_directory_path() / ("lv-outgoing-" + std::to_string(::getpid()) + ".png"))
            .string();
    Ptr<Texture> blue = solidTexture(64, 64, kBlue);
    ASSERT_TRUE(savePngOf(*blue, picture));
    TextureCache& cache = Graphics::get().textures();
    struct Run {
        std::vector<std::vector<uint8_t>> frames;
        bool pictureGoneEarly = false;
    };
    auto play = [&](bool outgoingPictures, Color4B background) {
        Graphics::get().renderer().setPicturesOfOutgoingScenes(outgoingPictures);
        Ptr<Scene> from = Scene::create();
        from->addChild(LayerColor::create(background));
        Ptr<Sprite> sprite = Sprite::create(picture);
        sprite->setPosition({384, 512});
        from->addChild(sprite);
        sprite = nullptr;
        driver.runScene(from);
        driver.step();
        driver.readFrame();
        Ptr<Scene> to = Scene::create();
        to->addChild(LayerColor::create(kGreen));
        driver.director().replaceScene(to, TransitionKind::Fade, 0.5);
        from = nullptr;
        Run run;
        for (int f = 0; f < 60 && (f == 0 || driver.director().isInTransition()); ++f) {
            driver.step();
            run.frames.push_back(driver.readFrame());
            if (f == 2)
                run.pictureGoneEarly = driver.director().isInTransition() && !cache.find(picture);
        }
        return run;
    };
    Run drawn = play(false, kRed), drawnNext = play(false, kWhite);
    Run copied = play(true, kRed), copiedNext = play(true, kWhite);
    std::filesystem::remove(picture);
    EXPECT_FALSE(drawn.pictureGoneEarly) << "held by the outgoing scene to the end";
    EXPECT_TRUE(copied.pictureGoneEarly) << "gone with the outgoing scene";
    for (auto [a, b] : {std::pair{&drawn, &copied}, std::pair{&drawnNext, &copiedNext}}) {
        ASSERT_EQ(a->frames.size(), b->frames.size());
        for (size_t f = 0; f < a->frames.size(); ++f)
            EXPECT_TRUE(a->frames[f] == b->frames[f]) << "frame " << f << " differs";
    }
}

} // namespace
} // namespace eng::test
