#pragma once
// GameLayer: the base of every scene class and popup of the game.
//
// A scene class derives from GameLayer, overrides init() and the touch and key reactions it needs,
// and is made with GameLayer::createScene<T>() (a whole scene) or GameLayer::createLayer<T>() (a popup
// added to a scene). Its init() follows one pattern:
//
//     bool LevelScreen::init() {
//         if (!initGameLayer("Lollyvale : LevelScreen")) // base layer, listeners, analytics name
//             return false;
//         ... build the scene ...
//         scheduleEnableKeyBack(1.0f);                    // the back key counts only after 1 s
//         squeezeForTallScreen();                         // last: vertical scale 0.8 on tall screens
//         return true;
//     }
//
// Touches: one one-by-one listener on the layer (scene-graph priority, not swallowing) calls
// onTouchesBegan / onTouchesMoved / onTouchesEnded; before each, the touch is converted from view to
// GL coordinates and into the layer's space and kept as lastTouchPosition(). A cancelled touch ends
// like a lifted one.
// Keys: one key listener, switched off at first; EnableKeyBack() switches it on. onKeyReleased is
// called for the back key only.
// Touch_Enable / Touch_Disable switch the engine's whole event delivery (every listener of every
// node, popups included); EnableTouch / DisableTouch switch only this layer's own touch listener.
#include "engine/core/Event.h"
#include "engine/core/Node.h"

#include <new>
#include <string>

namespace game {

class Hands;

class GameLayer : public eng::Layer {
  public:
    // A new scene holding a new T after T::init() succeeded; an empty scene when the instance cannot
    // be allocated or its init() fails.
    template <typename T> static eng::Ptr<eng::Scene> createScene();
    // A new T after T::init() succeeded, for popups and sub-layers; null when init() fails.
    template <typename T> static eng::Ptr<T> createLayer();

    // Plain set-up without an analytics name; scene classes override it and call initGameLayer.
    bool init() override { return initGameLayer(""); }

    // ---- event delivery -------------------------------------------------------------------------
    // The process-wide switch: on / off for every listener of every node.
    static void Touch_Enable();
    static void Touch_Disable();
    // This layer's own touch listener only.
    void EnableTouch();
    void DisableTouch();
    bool isTouchEnabled() const;
    void setSwallowTouches(bool swallow);

    // This layer's key listener (the back key).
    void EnableKeyBack();
    void DisableKeyBack();
    bool isKeyBackEnabled() const;
    // Calls EnableKeyBack() once after `delay` seconds, so a back key released earlier is ignored.
    void scheduleEnableKeyBack(float delay);

    // The last touch of any phase, in this layer's space.
    eng::Vec2 lastTouchPosition() const { return lastTouch_; }

    // What a child would do next on this screen, for the game's autoplay: queue it on `hands` (or
    // nothing, to wait and look again). Called only while the screen takes input.
    virtual void autoplayMove(Hands& /*hands*/) {}

  protected:
    // Initialises the base layer (false only when that fails), creates the touch listener and the
    // switched-off key listener, and reports `screenName` to analytics unless it is empty.
    bool initGameLayer(const std::string& screenName);
    // The tall-screen layout: vertical scale 0.8 when isIphone5. Called at the end of init().
    void squeezeForTallScreen();

    // Touch reactions; lastTouchPosition() already holds this touch. Began returns whether the touch
    // is claimed (moved and ended follow only a claimed touch).
    virtual bool onTouchesBegan(const eng::Touch& /*touch*/) { return true; }
    virtual void onTouchesMoved(const eng::Touch& /*touch*/) {}
    virtual void onTouchesEnded(const eng::Touch& /*touch*/) {}
    // The back key, released.
    virtual void onKeyReleased(eng::KeyCode /*key*/) {}
    // Keeps `touch`'s point as lastTouchPosition(), as before each reaction.
    void storeTouch(const eng::Touch& touch);

  private:
    eng::Ptr<eng::TouchListener> touchListener_;
    eng::Ptr<eng::KeyListener> keyListener_;
    eng::Vec2 lastTouch_;
};

// ---- templates ----------------------------------------------------------------------------------

template <typename T> eng::Ptr<T> GameLayer::createLayer() {
    eng::Ptr<T> layer;
    try {
        layer = eng::make<T>();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (!layer->init())
        return nullptr;
    return layer;
}

template <typename T> eng::Ptr<eng::Scene> GameLayer::createScene() {
    eng::Ptr<eng::Scene> scene = eng::Scene::create();
    if (eng::Ptr<T> layer = createLayer<T>())
        scene->addChild(layer);
    return scene;
}

} // namespace game
