#include "game/app/Scenes.h"

// A scene that is not part of the program yet is stood in for by a labelled placeholder scene, so the
// game runs from launch to the last station at every stage of its making.
#if __has_include("game/screens/SplashScreen.h")
#include "game/screens/SplashScreen.h"
#define LV_HAS_SPLASH 1
#endif
#if __has_include("game/screens/MainScreen.h")
#include "game/screens/MainScreen.h"
#define LV_HAS_TITLE 1
#endif
#if __has_include("game/minigames/Phase1.h")
#include "game/minigames/Phase1.h"
#define LV_HAS_PHASE1 1
#endif
#if __has_include("game/board/LevelScreen.h")
#include "game/board/LevelScreen.h"
#define LV_HAS_BOARD 1
#endif
#if __has_include("game/screens/PlaceholderScene.h")
#include "game/screens/PlaceholderScene.h"
#define LV_HAS_PLACEHOLDER 1
#endif
#if __has_include("game/minigames/Phase2.h")
#include "game/minigames/Phase2.h"
#define LV_HAS_PHASE2 1
#endif
#if __has_include("game/minigames/Phase3.h")
#include "game/minigames/Phase3.h"
#define LV_HAS_PHASE3 1
#endif
#if __has_include("game/minigames/Phase4.h")
#include "game/minigames/Phase4.h"
#define LV_HAS_PHASE4 1
#endif
#if __has_include("game/minigames/Phase5.h")
#include "game/minigames/Phase5.h"
#define LV_HAS_PHASE5 1
#endif
#if __has_include("game/minigames/Phase6.h")
#include "game/minigames/Phase6.h"
#define LV_HAS_PHASE6 1
#endif
#if __has_include("game/minigames/Phase7.h")
#include "game/minigames/Phase7.h"
#define LV_HAS_PHASE7 1
#endif
#if __has_include("game/minigames/Phase8.h")
#include "game/minigames/Phase8.h"
#define LV_HAS_PHASE8 1
#endif

#include "engine/core/Log.h"

namespace game::scenes {

namespace {
eng::Ptr<eng::Scene> standIn(const char* name) {
#ifdef LV_HAS_PLACEHOLDER
    return PlaceholderScene::createScene(name);
#else
    eng::log::info("Scenes", "no scene ", name, " yet");
    return eng::Scene::create();
#endif
}
} // namespace

eng::Ptr<eng::Scene> splash() {
#ifdef LV_HAS_SPLASH
    return SplashScreen::createScene();
#else
    return title();
#endif
}

eng::Ptr<eng::Scene> title() {
#ifdef LV_HAS_TITLE
    return MainScreen::createScene();
#else
    return board();
#endif
}

eng::Ptr<eng::Scene> openingRun() {
#ifdef LV_HAS_PHASE1
    return Phase1::createScene();
#else
    return board();
#endif
}

eng::Ptr<eng::Scene> board() {
#ifdef LV_HAS_BOARD
    return LevelScreen::createScene();
#else
    return standIn("LevelScreen");
#endif
}

eng::Ptr<eng::Scene> miniGame(MiniGame which) {
    switch (which) {
    case MiniGame::Phase2:
#ifdef LV_HAS_PHASE2
        return Phase2::createScene();
#else
        return standIn("Phase2");
#endif
    case MiniGame::Phase3:
#ifdef LV_HAS_PHASE3
        return Phase3::createScene();
#else
        return standIn("Phase3");
#endif
    case MiniGame::Phase4:
#ifdef LV_HAS_PHASE4
        return Phase4::createScene();
#else
        return standIn("Phase4");
#endif
    case MiniGame::Phase5:
#ifdef LV_HAS_PHASE5
        return Phase5::createScene();
#else
        return standIn("Phase5");
#endif
    case MiniGame::Phase6:
#ifdef LV_HAS_PHASE6
        return Phase6::createScene();
#else
        return standIn("Phase6");
#endif
    case MiniGame::Phase7:
#ifdef LV_HAS_PHASE7
        return Phase7::createScene();
#else
        return standIn("Phase7");
#endif
    case MiniGame::Phase8:
#ifdef LV_HAS_PHASE8
        return Phase8::createScene();
#else
        return standIn("Phase8");
#endif
    case MiniGame::None:
        break;
    }
    return eng::Scene::create();
}

} // namespace game::scenes
