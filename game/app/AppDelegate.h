#pragma once
// AppDelegate: how the engine tells the game about its life: launch, background and foreground.
//
// Launch, in order: (1) the drawing view (the front end's; its name is logged), (2) the skeleton-data
// cache's bookkeeping reset (and its table emptied), (3) the tall-screen layout flags, (4) the
// advertising values for the host, (5) the analytics tracking identifier, (6) statistics off, 1/60 s
// frames, design resolution 768 × 1024 exact fit, (7) the first scene, (8) true. The launch also installs the
// scene-switch rule for "Scale_Ratio". The host bridge's pause / resume / "is a scene running" hooks are
// installed while the delegate exists (the host may call in before the launch); it puts the previous hooks
// back when it goes.
//
// Background and foreground work by volume, not by stopping sounds: music keeps playing silently in
// the background, and a switched-off channel stays at volume 0 after returning.
#include "engine/app/Application.h"
#include "engine/core/Node.h"
#include "game/platform/NativeCallbacks.h"

#include <functional>

namespace eng {
class Director;
class SettingsStore;
} // namespace eng

namespace game {

inline constexpr const char* kDrawingViewName = "AndroidSampleProject";
inline constexpr float kDesignWidth = 768;
inline constexpr float kDesignHeight = 1024;

// Settings keys written at launch (the skeleton cache's keys are in SkeletonCache.h).
inline constexpr const char* kScaleRatioKey = "Scale_Ratio";
inline constexpr const char* kAdScaleRatioKey = "AdScaleRatio";
inline constexpr const char* kAdGravityBottomKey = "Ad_Gravity_Bottom";

class AppDelegate final : public eng::Application {
  public:
    using SceneFactory = std::function<eng::Ptr<eng::Scene>()>;

    // `firstScene` makes the scene the launch runs (the splash screen); none: an empty scene.
    explicit AppDelegate(SceneFactory firstScene = {});
    ~AppDelegate() override;
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // 8 bits each of red, green, blue and alpha, 24-bit depth, 8-bit stencil, no multisampling.
    eng::SurfaceRequest surfaceRequest() override;
    bool applicationDidFinishLaunching() override;
    // Pauses the engine and all effects; music and effects volumes to 0.
    void applicationDidEnterBackground() override;
    // Resumes the engine and all effects; each volume back to 1 only when its switch is on.
    void applicationWillEnterForeground() override;

  private:
    SceneFactory firstScene_;
    NativeCallbackHooks previousHooks_;
};

// Every scene switch: the outgoing scene's actions stop and its vertical scale returns to 1; the
// incoming scene gets the vertical scale "Scale_Ratio" (a value that is not a positive number counts
// as 1). Either scene may be null.
void applySceneSwitchScale(eng::SettingsStore& store, eng::Scene* outgoing, eng::Scene* incoming);

} // namespace game
