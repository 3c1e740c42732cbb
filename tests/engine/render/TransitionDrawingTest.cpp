// What a frame shows while the Director runs a transition between two scenes.
#include "RenderFixture.h"

#include "engine/render/LayerColor.h"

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

} // namespace
} // namespace eng::test
