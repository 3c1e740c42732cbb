/*
 * Turns a name into a labelled scene and lets the start of that name decide how it behaves. init
 * asks isMiniGameStandIn whether to build the level button, and the touch handler asks again, so
 * the button is used only where it was created. Both ways out go through the touch handler.
 */
#include "game/screens/PlaceholderScene.h"

#include "game/app/GameState.h"
#include "game/app/Scenes.h"
#include "game/common/Layout.h"
#include "game/common/SceneHelpers.h"
#include "game/screens/ExitPopUp.h"

#include "engine/app/Engine.h"

#include <new>

namespace game {

namespace {
constexpr int kLevelButtonZ = 1000;
constexpr double kToBoardFadeSeconds = 0.1;
} // namespace

eng::Ptr<eng::Scene> PlaceholderScene::createScene(const std::string& name) {
    eng::Ptr<eng::Scene> scene = eng::Scene::create();
    eng::Ptr<PlaceholderScene> layer;
    try {
        layer = eng::make<PlaceholderScene>(name);
    } catch (const std::bad_alloc&) {
        // Without memory for the layer, or when its init fails, the caller still gets a scene,
        // only an empty one.
        return scene;
    }
    if (layer->init())
        scene->addChild(layer);
    return scene;
}

bool PlaceholderScene::isMiniGameStandIn() const {
    // Searching backwards from position 0 can match only at the start: "Phase2" passes, "MyPhase"
    // does not.
    return name_.rfind("Phase", 0) == 0;
}

bool PlaceholderScene::init() {
    if (!initGameLayer(""))
        return false;
    nameLabel_ =
        createLabelSystem(this, name_, "Arial", POSX() * 384, POSY() * 560, 64, eng::Color3B::white(), 1);
    if (isMiniGameStandIn())
        createLevelButton();
    scheduleEnableKeyBack(2.0f);
    Touch_Enable();
    squeezeForTallScreen();
    return true;
}

void PlaceholderScene::createLevelButton() {
    levelButton_ =
        createSprite(this, "Setting_Level.png", POSX() * 55, POSY() * 960 + I5_Width, kLevelButtonZ);
    levelButton_->setScale(AverageScale());
    levelButton_->setTag(0);
}

bool PlaceholderScene::onTouchesBegan(const eng::Touch& touch) {
    // Stops a second tap during the 0.1 s fade from asking for the board again.
    if (leaving_)
        return true;
    if (!isMiniGameStandIn()) {
        leaving_ = true;
        eng::Engine::get().director().replaceScene([] { return scenes::board(); }, eng::TransitionKind::Fade,
                                                   kToBoardFadeSeconds);
        return true;
    }
    if (!levelButton_->getBoundingBox().containsPoint(convertTouchToNodeSpace(touch)))
        return true;
    BounceButton(levelButton_.get(), [this] {
        levelButton_->setTag(0);
        ExitPopUp::openOn(this);
    });
    return true;
}

} // namespace game
