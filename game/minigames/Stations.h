#pragma once
// Stations: what the seven stations' mini-games are made of: the scene each one opens, what its task
// popup says and which pictures are decoded ahead while the board leads there. Which station is which
// mini-game, and on which tile it stands, is the station table's (game/app/StationFacts.h); how a
// mini-game counts its showings is its MiniGameDef's, which its row here points at.
//
// Adding a mini-game:
//   1. Name it in MiniGame and give it its row (the tile) in kStationFacts, in board order: its place
//      there is its station number (Which_Level), read by the board rules, the tiles and the def.
//   2. Write its scene on the mini-game frame, game/minigames/PhaseN.h/.cpp: a
//      `static const MiniGameDef kDef = MiniGameDef{"PhaseN", MiniGame::PhaseN}.with…()` naming only
//      what differs from the frame's defaults, buildContent(), its touch rules, its hand-over when the
//      task popup closes and its autoplayPlay() (see MiniGameFrame.h).
//   3. Give it its row in stations() (Stations.cpp): its def, createScene, task lines and pictures.
//   4. Add the source to game/CMakeLists.txt and its pictures and voices to the asset catalogue.
#include "game/minigames/CharacterPopup.h"
#include "game/minigames/MiniGameFrame.h"

#include "engine/core/Node.h"

#include <string>
#include <vector>

namespace game {

struct Station {
    const MiniGameDef* def = nullptr;                // which mini-game, its name and showing counter
    eng::Ptr<eng::Scene> (*createScene)() = nullptr; // a new scene of the mini-game
    CharacterPopup::TaskLines taskLines;             // what the task popup says
    // The beginnings of the names of the pictures its first screen shows, decoded ahead while the board
    // leads there (the kitchen's: its first step's only, the other steps come later).
    std::vector<std::string> picturePrefixes;
};

// Station 1 … 7 (Which_Level); null for any other index.
const Station* stationOf(int whichLevel);
// Starts decoding the pictures of the station's mini-game, so that its scene finds them ready.
void decodeStationPicturesAhead(const Station& station);

} // namespace game
