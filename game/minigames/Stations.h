#pragma once
// Stations: the seven stations of the board, the one place that says which tile each one is on,
// which mini-game it opens, what the task popup says there and how the mini-game counts its showings
// (that lives in the scene's MiniGameDef, which the station points at).
#include "game/minigames/CharacterPopup.h"
#include "game/minigames/MiniGameFrame.h"

#include "engine/core/Node.h"

namespace game {

struct Station {
    int tile = 0;                                    // the board tile, 1 … 100
    const MiniGameDef* miniGame = nullptr;           // its index (Which_Level), name and showing counter
    eng::Ptr<eng::Scene> (*createScene)() = nullptr; // a new scene of the mini-game
    CharacterPopup::TaskLines taskLines;             // what the task popup says
};

inline constexpr int kStations = 7;

// Station 1 … 7 (Which_Level); null for any other index.
const Station* stationOf(int whichLevel);

} // namespace game
