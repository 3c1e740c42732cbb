#include "game/app/AppDelegate.h"

#include "game/app/GameState.h"
#include "game/app/SkeletonCache.h"
#include "game/platform/GoogleAnalytics.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"

#include <cmath>

namespace game {

namespace {

const char* const kLogTag = "AppDelegate";
constexpr int kTallScreenInset = 132;
constexpr double kFrameInterval = 1.0 / 60.0;

void writeFloat(eng::SettingsStore& store, const std::string& key, float value) {
    store.setFloat(key, value);
    store.flush();
}

void writeBool(eng::SettingsStore& store, const std::string& key, bool value) {
    store.setBool(key, value);
    store.flush();
}

// The host may write "Scale_Ratio" to leave room for a banner; a value that would collapse or flip a
// scene is ignored.
float incomingSceneScale(const eng::SettingsStore& store) {
    float ratio = store.getFloat(kScaleRatioKey);
    return std::isfinite(ratio) && ratio > 0 ? ratio : 1.0f;
}

NativeCallbackHooks engineHooks() {
    NativeCallbackHooks hooks;
    hooks.pauseEngine = [] {
        if (eng::Engine* engine = eng::Engine::current())
            engine->director().pause();
    };
    hooks.resumeEngine = [] {
        if (eng::Engine* engine = eng::Engine::current())
            engine->director().resume();
    };
    hooks.isSceneRunning = [] {
        eng::Engine* engine = eng::Engine::current();
        return engine && engine->director().getRunningScene() != nullptr;
    };
    return hooks;
}

} // namespace

void applySceneSwitchScale(eng::SettingsStore& store, eng::Scene* outgoing, eng::Scene* incoming) {
    if (outgoing) {
        outgoing->stopAllActions();
        outgoing->setScaleY(1.0f);
    }
    if (incoming) {
        incoming->setScaleY(1.0f);
        incoming->setScaleY(incomingSceneScale(store));
    }
}

// The host may call in before the launch has run (it scales its view while the activity starts), so
// the hooks are in place as soon as the delegate exists.
AppDelegate::AppDelegate(SceneFactory firstScene)
    : firstScene_(std::move(firstScene)), previousHooks_(installNativeCallbackHooks(engineHooks())) {}

AppDelegate::~AppDelegate() {
    installNativeCallbackHooks(previousHooks_);
}

eng::SurfaceRequest AppDelegate::surfaceRequest() {
    eng::SurfaceRequest request;
    request.redBits = request.greenBits = request.blueBits = request.alphaBits = 8;
    request.depthBits = 24;
    request.stencilBits = 8;
    request.multisampleSamples = 0;
    return request;
}

bool AppDelegate::applicationDidFinishLaunching() {
    eng::Engine& engine = eng::Engine::get();
    eng::Director& director = engine.director();
    eng::SettingsStore& store = engine.settings();

    // 1. The front end owns the drawing view; it carries this name.
    eng::log::info(kLogTag, "drawing view \"", kDrawingViewName, "\"");

    // 2. The table is empty in a new process while the flags in the store survive.
    SkeletonCache::current().clear();
    SkeletonCache::resetBookkeeping(store);

    // 3.
    isIphone5 = true;
    I5_Width = kTallScreenInset;

    // 4.
    writeFloat(store, kAdScaleRatioKey, 1.0f);
    writeFloat(store, kScaleRatioKey, 1.0f);
    writeBool(store, kAdGravityBottomKey, false);

    // 5.
    GoogleAnalytics::setTrackerWithBuildTrackingId();

    // 6.
    director.setDisplayStats(false);
    director.setAnimationInterval(kFrameInterval);
    director.setDesignResolutionSize(kDesignWidth, kDesignHeight, eng::ResolutionPolicy::ExactFit);

    director.setSceneSwitchHook([&store](eng::Scene* outgoing, eng::Scene* incoming) {
        applySceneSwitchScale(store, outgoing, incoming);
    });

    // 7.
    eng::Ptr<eng::Scene> first = firstScene_ ? firstScene_() : nullptr;
    if (!first)
        first = eng::Scene::create();
    if (director.getRunningScene())
        director.replaceScene(first);
    else
        director.runWithScene(first);

    // 8.
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Engine& engine = eng::Engine::get();
    engine.director().pause();
    engine.audio().pauseAllEffects();
    engine.audio().setEffectsVolume(0.0f);
    engine.audio().setBackgroundMusicVolume(0.0f);
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Engine& engine = eng::Engine::get();
    engine.director().resume();
    engine.audio().resumeAllEffects();
    if (music == 1)
        engine.audio().setBackgroundMusicVolume(1.0f);
    if (effects == 1)
        engine.audio().setEffectsVolume(1.0f);
}

} // namespace game
