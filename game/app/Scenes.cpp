#include "game/app/Scenes.h"

#include "game/board/LevelScreen.h"
#include "game/minigames/Phase1.h"
#include "game/minigames/Phase2.h"
#include "game/minigames/Phase3.h"
#include "game/minigames/Phase4.h"
#include "game/minigames/Phase5.h"
#include "game/minigames/Phase6.h"
#include "game/minigames/Phase7.h"
#include "game/minigames/Phase8.h"
#include "game/screens/MainScreen.h"
#include "game/screens/SplashScreen.h"

namespace game::scenes {

eng::Ptr<eng::Scene> splash() {
    return SplashScreen::createScene();
}
eng::Ptr<eng::Scene> title() {
    return MainScreen::createScene();
}
eng::Ptr<eng::Scene> openingRun() {
    return Phase1::createScene();
}
eng::Ptr<eng::Scene> board() {
    return LevelScreen::createScene();
}

eng::Ptr<eng::Scene> miniGame(MiniGame which) {
    switch (which) {
    case MiniGame::Phase2:
        return Phase2::createScene();
    case MiniGame::Phase3:
        return Phase3::createScene();
    case MiniGame::Phase4:
        return Phase4::createScene();
    case MiniGame::Phase5:
        return Phase5::createScene();
    case MiniGame::Phase6:
        return Phase6::createScene();
    case MiniGame::Phase7:
        return Phase7::createScene();
    case MiniGame::Phase8:
        return Phase8::createScene();
    case MiniGame::None:
        break;
    }
    return eng::Scene::create();
}

} // namespace game::scenes
