#pragma once
// Director: runs the scenes, advances time in fixed frames and delivers input.
//
// - Time: every frame lasts the animation interval (1/60 s); the virtual clock is frames × interval.
//   Within a frame, actions advance first, then per-frame updates and scheduled callbacks, node by
//   node in draw order. Work started during a frame begins with the next one.
// - Scenes: a replacement takes effect at the start of the next frame. The outgoing scene leaves the
//   stage at once: its actions are stopped and its callbacks cancelled, and with a transition it is
//   only drawn until the transition ends. The incoming scene runs from the start of the transition.
//   No touch or key is delivered while a transition runs.
// - The scene-switch hook is called on every replace, push and pop with the outgoing and incoming scene.
// - Input: see Event.h for the delivery rules; the event-delivery switch silences all listeners. A
//   touch that ends while the node that claimed it is paused (a popup over the scene) is held, and
//   arrives as a cancel when the node runs again, before any other input: no listener waits for a
//   finger that has gone. It is dropped when the node leaves the stage.
// - Every scene that starts running is named in the log ("scene LevelScreen").
// - Pause stops time, actions, callbacks and drawing; input still arrives.
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {

enum class ResolutionPolicy { ExactFit, ShowAll };

enum class TransitionKind { None, Fade, RoundFade };

struct TransitionState {
    TransitionKind kind = TransitionKind::None;
    double duration = 0;
    double elapsed = 0;
    Ptr<Scene> outgoing; // drawn only
    double progress() const { return duration > 0 ? std::min(1.0, elapsed / duration) : 1.0; }
};

// The name of a scene in logs and traces: the class of its first child (the scene's layer), without
// namespaces; "none" for no scene.
std::string sceneName(const Scene* scene);

class Director {
  public:
    Director();
    ~Director();

    // ---- scenes -----------------------------------------------------------------------------------
    void runWithScene(const Ptr<Scene>& scene);
    void replaceScene(const Ptr<Scene>& scene);
    void replaceScene(const Ptr<Scene>& scene, TransitionKind kind, double duration);
    // The same with the scene made at the switch itself rather than now: its pictures then start
    // loading as the old scene's are let go (a transition drawn frame by frame keeps only a picture of
    // the old scene), not a frame or more before.
    using SceneMaker = std::function<Ptr<Scene>()>;
    void replaceScene(SceneMaker make, TransitionKind kind, double duration);
    void pushScene(const Ptr<Scene>& scene);
    void popScene();
    Scene* getRunningScene() const { return running_.get(); }
    bool isSceneSwitchPending() const { return pending_.scene != nullptr || pending_.make || pendingPop_; }
    const TransitionState& getTransition() const { return transition_; }
    // The running transition lets go of its outgoing scene (a picture of it stands in for it).
    void releaseTransitionOutgoing() { transition_.outgoing = nullptr; }
    bool isInTransition() const { return transition_.kind != TransitionKind::None; }
    using SceneSwitchHook = std::function<void(Scene* outgoing, Scene* incoming)>;
    void setSceneSwitchHook(SceneSwitchHook hook) { switchHook_ = std::move(hook); }
    // Told of every scene that starts running (the first one too), after it has entered the stage.
    void setSceneObserver(std::function<void(Scene* started)> observer) {
        sceneObserver_ = std::move(observer);
    }
    // Ends the running scene and any transition (at shut-down).
    void end();

    // ---- time -------------------------------------------------------------------------------------
    // Advances one frame (does nothing but scene switches while paused).
    void tick();
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    void setAnimationInterval(double seconds) { interval_ = seconds > 0 ? seconds : interval_; }
    double getAnimationInterval() const { return interval_; }
    uint64_t getFrameCount() const { return frames_; }
    double getTime() const { return static_cast<double>(timeFrames_) * interval_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    // ---- resolution -------------------------------------------------------------------------------
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getWinSize() const { return design_; }
    Size getVisibleSize() const { return design_; }
    Vec2 getVisibleOrigin() const { return {}; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // The size of the drawing surface in window points (the desktop window; headless: the design size).
    void setFrameSize(Size size) { frame_ = size; }
    Size getFrameSize() const { return frame_; }
    // Window point (y down) to design point (y up), and back.
    Vec2 convertToGL(Vec2 view) const;
    Vec2 convertToUI(Vec2 gl) const;

    // ---- input ------------------------------------------------------------------------------------
    void setEventDeliveryEnabled(bool on) { deliveryEnabled_ = on; }
    bool isEventDeliveryEnabled() const { return deliveryEnabled_; }
    // Touches in window points (y down), converted to design points.
    void touchBegan(int id, Vec2 viewPoint);
    void touchMoved(int id, Vec2 viewPoint);
    void touchEnded(int id, Vec2 viewPoint);
    void touchCancelled(int id, Vec2 viewPoint);
    void keyPressed(KeyCode key);
    void keyReleased(KeyCode key);
    // Any input from outside (touches in design points). Background and foreground only reach the
    // observer: the front end hands them to the application.
    void deliver(InputEvent event);
    // Sees every input from outside with the frame it arrived on (the journal of a run).
    void setInputObserver(std::function<void(const InputEvent&)> observer) {
        inputObserver_ = std::move(observer);
    }

  private:
    struct PendingSwitch {
        Ptr<Scene> scene;
        TransitionKind kind = TransitionKind::None;
        double duration = 0;
        bool push = false;
        SceneMaker make; // instead of scene: made at the switch
    };
    struct Claim {
        Ptr<TouchListener> listener;
    };
    // A touch that ended while the listener that claimed it was paused: it hears of it once it runs again.
    struct HeldEnd {
        Ptr<TouchListener> listener;
        Touch touch;
    };

    void performPendingSwitch();
    void sceneStarted();
    void leaveStage(const Ptr<Scene>& scene, bool cleanup);
    void advanceScene(double dt);
    bool canDeliver() const;
    void collectTouchListeners(std::vector<Ptr<TouchListener>>& out) const;
    void collectKeyListeners(std::vector<Ptr<KeyListener>>& out) const;
    static bool canReceive(const EventListener& listener);
    Touch& touchFor(int id, Vec2 designPoint, bool began);
    void finishTouch(int id, Vec2 designPoint, bool cancelled);
    void deliverHeldEnds();
    void beginTouch(int id, Vec2 designPoint);
    void moveTouch(int id, Vec2 designPoint);
    void pressKey(KeyCode key);
    void releaseKey(KeyCode key);

    Ptr<Scene> running_;
    std::vector<Ptr<Scene>> stack_; // scenes below the running one (push/pop)
    PendingSwitch pending_;
    bool pendingPop_ = false;
    TransitionState transition_;
    SceneSwitchHook switchHook_;
    std::function<void(Scene*)> sceneObserver_;

    bool paused_ = false;
    double interval_ = 1.0 / 60.0;
    uint64_t frames_ = 0;
    uint64_t timeFrames_ = 0;
    bool displayStats_ = false;

    Size design_{768, 1024};
    Size frame_{768, 1024};
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;

    bool deliveryEnabled_ = true;
    std::map<int, Touch> touches_;
    std::map<int, std::vector<Claim>> claims_;
    std::vector<HeldEnd> heldEnds_;
    std::vector<Ptr<Node>> updateList_; // reused every frame
    std::function<void(const InputEvent&)> inputObserver_;
};

} // namespace eng
