#pragma once
// Stations: the seven stations of the board, the one place that says which tile each one is on,
// which mini-game it opens, what the task popup says there and how the mini-game counts its showings
// (that lives in the scene's MiniGameDef, which the station points at).
#include "game/minigames/CharacterPopup.h"
#include "game/minigames/MiniGameFrame.h"

#include "engine/core/Node.h"

#include <string>
#include <vector>

namespace game {

struct Station {
    int tile = 0;                                    // the board tile, 1 … 100
    const MiniGameDef* miniGame = nullptr;           // its index (Which_Level), name and showing counter
    eng::Ptr<eng::Scene> (*createScene)() = nullptr; // a new scene of the mini-game
    CharacterPopup::TaskLines taskLines;             // what the task popup says
    // The beginnings of the names of the pictures its first screen shows, decoded ahead while the board
    // leads there (the kitchen's: its first step's only, the other steps come later).
    std::vector<std::string> picturePrefixes;
};

inline constexpr int kStations = 7;

// Station 1 … 7 (Which_Level); null for any other index.
const Station* stationOf(int whichLevel);
// The station on a board tile; null for a tile without one.
const Station* stationOnTile(int tile);
// Starts decoding the pictures of the station's mini-game, so that its scene finds them ready.
void decodeStationPicturesAhead(const Station& station);

} // namespace game
