/*
 * Drives a small layer through a headless engine and checks what its base class lets through:
 * touches, the back key, the screen report and the tall-screen squeeze. The factory functions run
 * init() before a test holds a pointer, so what init() needs is set on static members or globals
 * beforehand. After that a test feeds touches, keys and time through the driver and reads the
 * layer's counters, while calls to the host land in a recording bridge.
 */
#include "game/common/GameLayer.h"

#include "game/app/GameState.h"
#include "game/platform/RecordingHostBridge.h"

#include "engine/app/HeadlessDriver.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// A scene class as scene authors write one: it counts what reaches it.
class ProbeLayer : public GameLayer {
  public:
    bool init() override {
        if (!initGameLayer(screenName))
            return false;
        squeezeForTallScreen();
        return succeed;
    }
    bool onTouchesBegan(const eng::Touch&) override {
        ++began;
        // The return value decides whether this layer gets the rest of the touch; with false,
        // neither a move nor an end follows.
        return claim;
    }
    void onTouchesMoved(const eng::Touch&) override { ++moved; }
    void onTouchesEnded(const eng::Touch&) override { ++ended; }
    void onKeyReleased(eng::KeyCode) override { ++backKeys; }

    // Static, because the factory calls init() before the test could set a member on the new
    // layer.
    static inline std::string screenName;
    static inline bool succeed = true;
    bool claim = true;
    int began = 0, moved = 0, ended = 0, backKeys = 0;
};

class GameLayerTest : public ::testing::Test {
  protected:
    void TearDown() override {
        resetGameStateToProcessStart();
        // The statics outlive the fixture, so a name or a forced failure left here would reach the
        // next test's init().
        ProbeLayer::screenName.clear();
        ProbeLayer::succeed = true;
    }
    // Runs a scene made by createScene<ProbeLayer>() and returns its layer.
    ProbeLayer* runProbeScene() {
        auto scene = GameLayer::createScene<ProbeLayer>();
        driver.runScene(scene);
        driver.step();
        // The layer is the scene's first child only if its init() succeeded, so succeed must still
        // be true here. The returned pointer owns nothing and lasts as long as the scene does.
        return static_cast<ProbeLayer*>(scene->getChildren().at(0).get());
    }

    eng::HeadlessDriver driver;
    RecordingHostBridge host;
    // Declared after host, so it is destroyed first, while the bridge it refers to still exists.
    ScopedHostBridge scopedHost{host};
};

TEST_F(GameLayerTest, CreateSceneHoldsTheLayerOnlyWhenItsInitSucceeds) {
    EXPECT_EQ(GameLayer::createScene<ProbeLayer>()->getChildrenCount(), 1u);
    ProbeLayer::succeed = false;
    EXPECT_EQ(GameLayer::createScene<ProbeLayer>()->getChildrenCount(), 0u);
    EXPECT_EQ(GameLayer::createLayer<ProbeLayer>(), nullptr);
}

TEST_F(GameLayerTest, InitReportsTheScreenNameAndSqueezesOnlyOnTallScreens) {
    ProbeLayer::screenName = "Lollyvale : LevelScreen";
    auto flat = GameLayer::createLayer<ProbeLayer>();
    EXPECT_FLOAT_EQ(flat->getScaleY(), 1.0f);
    // The squeeze is applied inside init(), so the flag has to be set before the second layer is
    // created.
    isIphone5 = true;
    auto tall = GameLayer::createLayer<ProbeLayer>();
    EXPECT_FLOAT_EQ(tall->getScaleY(), 0.8f);
    EXPECT_FLOAT_EQ(tall->getScaleX(), 1.0f);

    ASSERT_EQ(host.countOf("sendScreen"), 2);
    EXPECT_EQ(host.calls().back().args, std::vector<std::string>{"Lollyvale : LevelScreen"});

    ProbeLayer::screenName.clear();
    GameLayer::createLayer<ProbeLayer>();
    EXPECT_EQ(host.countOf("sendScreen"), 2) << "no name, no report";
}

TEST_F(GameLayerTest, TouchDisableSilencesAPopupsListenerTooUntilTouchEnable) {
    ProbeLayer* scene = runProbeScene();
    auto popup = GameLayer::createLayer<ProbeLayer>();
    scene->addChild(popup, 20000);

    scene->Touch_Disable();
    driver.tap({100, 100});
    EXPECT_EQ(popup->began, 0);
    EXPECT_EQ(scene->began, 0);

    // Called on the class, not on the layer that disabled touches: this switch is shared by the
    // layers, unlike DisableTouch() in the next test.
    GameLayer::Touch_Enable();
    driver.tap({100, 100});
    EXPECT_EQ(popup->began, 1);
    EXPECT_EQ(popup->ended, 1);
    EXPECT_EQ(scene->began, 1) << "the listeners do not swallow";
}

TEST_F(GameLayerTest, DisableTouchSilencesOnlyTheLayersOwnListener) {
    ProbeLayer* scene = runProbeScene();
    auto popup = GameLayer::createLayer<ProbeLayer>();
    scene->addChild(popup, 20000);

    scene->DisableTouch();
    driver.tap({100, 100});
    EXPECT_EQ(scene->began, 0);
    EXPECT_EQ(popup->began, 1);

    scene->EnableTouch();
    popup->setSwallowTouches(true);
    driver.tap({100, 100});
    // One count from each tap. The scene listens again by now, so its zero comes from the
    // swallowing alone.
    EXPECT_EQ(popup->began, 2);
    EXPECT_EQ(scene->began, 0) << "a swallowing popup keeps the touch";
}

TEST_F(GameLayerTest, EveryTouchPhaseStoresItsPointInTheLayersSpace) {
    ProbeLayer* scene = runProbeScene();
    scene->setPosition(100, 50);

    driver.touchDown({300, 300});
    // The layer's position is taken off the screen point: 300 - 100 = 200 and 300 - 50 = 250.
    EXPECT_EQ(scene->lastTouchPosition(), eng::Vec2(200, 250));
    driver.step();
    driver.touchMove({310, 320});
    EXPECT_EQ(scene->lastTouchPosition(), eng::Vec2(210, 270));
    driver.step();
    driver.touchUp({320, 340});
    EXPECT_EQ(scene->lastTouchPosition(), eng::Vec2(220, 290));
    EXPECT_EQ(scene->moved, 1);
    EXPECT_EQ(scene->ended, 1);
}

TEST_F(GameLayerTest, AnUnclaimedTouchGetsNoMoveOrEndAndACancelledOneEndsLikeALiftedOne) {
    ProbeLayer* scene = runProbeScene();
    scene->claim = false;
    driver.drag({10, 10}, {50, 50}, 0.1);
    EXPECT_EQ(scene->began, 1);
    EXPECT_EQ(scene->moved + scene->ended, 0);

    scene->claim = true;
    driver.touchDown({10, 10});
    driver.step();
    // The director takes UI coordinates here, so the point is converted first.
    driver.director().touchCancelled(0, driver.director().convertToUI({20, 20}));
    EXPECT_EQ(scene->ended, 1);
}

TEST_F(GameLayerTest, TheBackKeyCountsOnlyAfterEnableKeyBack) {
    ProbeLayer* scene = runProbeScene();
    EXPECT_FALSE(scene->isKeyBackEnabled());
    scene->scheduleEnableKeyBack(1.0f);

    driver.advance(0.9);
    driver.pressBack();
    EXPECT_EQ(scene->backKeys, 0) << "switched off at first";

    // 0.9 + 0.2 = 1.1 seconds, just past the one-second delay.
    driver.advance(0.2);
    driver.pressBack();
    EXPECT_EQ(scene->backKeys, 1);
    driver.director().keyReleased(eng::KeyCode::Menu);
    EXPECT_EQ(scene->backKeys, 1) << "only the back key";

    scene->DisableKeyBack();
    driver.pressBack();
    scene->EnableKeyBack();
    driver.pressBack();
    // One from before and one after EnableKeyBack(); the press while disabled adds nothing.
    EXPECT_EQ(scene->backKeys, 2);
}

} // namespace
} // namespace game
