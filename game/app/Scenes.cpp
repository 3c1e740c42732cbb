/*
 * Turns a request for a scene into a call on the class that makes it, and answers whether the pack
 * part behind it is in. Mini-games are first mapped to their station number, which finds both the
 * station's row and its part name.
 */
#include "game/app/Scenes.h"

#include "game/board/LevelScreen.h"
#include "game/minigames/Phase1.h"
#include "game/minigames/Stations.h"
#include "game/screens/MainScreen.h"
#include "game/screens/SplashScreen.h"

#include "engine/app/Engine.h"

#include <string>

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
    if (which == MiniGame::None)
        return eng::Scene::create();
    return stationOf(stationOfMiniGame(which))->createScene();
}

void decodePicturesAhead(MiniGame which) {
    if (const Station* station = stationOf(stationOfMiniGame(which)))
        decodeStationPicturesAhead(*station);
}

bool titlePartIn() {
    return eng::Engine::get().packPartIn("title");
}

bool boardPartIn() {
    return eng::Engine::get().packPartIn("board");
}

bool miniGamePartIn(MiniGame which) {
    // MiniGame::Phase4 is station 3, so its part is "station3"; None maps to 0 and asks the engine
    // for nothing.
    const int station = stationOfMiniGame(which);
    return station == 0 || eng::Engine::get().packPartIn("station" + std::to_string(station));
}

} // namespace game::scenes
