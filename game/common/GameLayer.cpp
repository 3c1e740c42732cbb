/*
 * Gives screens and popups their shared input handling. initGameLayer() builds one touch and one
 * key listener whose callbacks lead to the virtual reactions, and each touch passes through
 * storeTouch() first, so a reaction can read its position in layer space. The enable and disable
 * methods switch those listeners, except for the static pair, which acts on the Director.
 */
#include "game/common/GameLayer.h"

#include "game/app/GameState.h"
#include "game/platform/GoogleAnalytics.h"

#include "engine/app/Engine.h"

namespace game {

namespace {
const char* const kEnableKeyBackKey = "EnableKeyBack";
constexpr float kTallScreenSqueeze = 0.8f;

eng::Director& director() {
    return eng::Engine::get().director();
}
} // namespace

bool GameLayer::initGameLayer(const std::string& screenName) {
    if (!eng::Layer::init())
        return false;

    touchListener_ = eng::make<eng::TouchListener>();
    touchListener_->onTouchBegan = [this](const eng::Touch& touch) {
        storeTouch(touch);
        return onTouchesBegan(touch);
    };
    touchListener_->onTouchMoved = [this](const eng::Touch& touch) {
        storeTouch(touch);
        onTouchesMoved(touch);
    };
    // Must be assigned before onTouchCancelled below, which takes a copy of this function; in the
    // other order it would copy an empty one.
    touchListener_->onTouchEnded = [this](const eng::Touch& touch) {
        storeTouch(touch);
        onTouchesEnded(touch);
    };
    // A touch the system takes away (a call, a gesture) ends like a lifted finger, so no drag is left
    // hanging.
    touchListener_->onTouchCancelled = touchListener_->onTouchEnded;
    addListener(touchListener_);

    keyListener_ = eng::make<eng::KeyListener>();
    keyListener_->onKeyReleased = [this](eng::KeyCode key) {
        if (key == eng::KeyCode::Back)
            onKeyReleased(key);
    };
    // Switched off before it is added, so no back key gets through until EnableKeyBack() is
    // called.
    keyListener_->setEnabled(false);
    addListener(keyListener_);

    if (!screenName.empty())
        GoogleAnalytics::sendScreen(screenName);
    return true;
}

void GameLayer::squeezeForTallScreen() {
    // This sets the vertical scale outright, so a value that init() gave the layer earlier is
    // replaced, not multiplied.
    if (isIphone5)
        setScaleY(kTallScreenSqueeze);
}

void GameLayer::storeTouch(const eng::Touch& touch) {
    eng::Vec2 gl = director().convertToGL(touch.getLocationInView());
    // Node space takes the layer's scale into account: under the 0.8 squeeze, 80 units up the
    // screen count as 100 in the layer.
    lastTouch_ = convertToNodeSpace(gl);
}

void GameLayer::Touch_Enable() {
    director().setEventDeliveryEnabled(true);
}

void GameLayer::Touch_Disable() {
    director().setEventDeliveryEnabled(false);
}

void GameLayer::EnableTouch() {
    // The listener is null until initGameLayer() has run; until then this call does nothing and
    // isTouchEnabled() reports false.
    if (touchListener_)
        touchListener_->setEnabled(true);
}

void GameLayer::DisableTouch() {
    if (touchListener_)
        touchListener_->setEnabled(false);
}

bool GameLayer::isTouchEnabled() const {
    return touchListener_ && touchListener_->isEnabled();
}

void GameLayer::setSwallowTouches(bool swallow) {
    if (touchListener_)
        touchListener_->setSwallowTouches(swallow);
}

void GameLayer::EnableKeyBack() {
    if (keyListener_)
        keyListener_->setEnabled(true);
}

void GameLayer::DisableKeyBack() {
    if (keyListener_)
        keyListener_->setEnabled(false);
}

bool GameLayer::isKeyBackEnabled() const {
    return keyListener_ && keyListener_->isEnabled();
}

void GameLayer::scheduleEnableKeyBack(float delay) {
    scheduleOnce([this](float) { EnableKeyBack(); }, delay, kEnableKeyBackKey);
}

} // namespace game
