#pragma once
// StationFacts: the seven stations of the board as plain data, the one place that numbers them. A
// station's number (Which_Level 1 … 7) is its place in kStationFacts; its row says which mini-game
// it opens and the board tile it stands on. The board rules, the board's tiles, the mini-game defs and
// the scene factory all read this table; it includes nothing, so that the board rules and the asset
// pack's generator can read it without the scenes.
//
// The mini-game's scene, task lines and pictures are the station's row in game/minigames/Stations.

namespace game {

// The mini-game a station opens; None for "no station".
enum class MiniGame { None, Phase2, Phase3, Phase4, Phase5, Phase6, Phase7, Phase8 };

struct StationFact {
    MiniGame miniGame;
    int tile; // the board tile, 1 … 100
};

// Stations 1 … 7 in board order (index = station − 1).
inline constexpr StationFact kStationFacts[] = {
    {MiniGame::Phase2, 13}, {MiniGame::Phase3, 33}, {MiniGame::Phase4, 44},  {MiniGame::Phase5, 53},
    {MiniGame::Phase6, 65}, {MiniGame::Phase7, 86}, {MiniGame::Phase8, 100},
};

inline constexpr int kStationCount = static_cast<int>(sizeof kStationFacts / sizeof kStationFacts[0]);

// The station (1 … 7) that opens `miniGame`; 0 for None.
constexpr int stationOfMiniGame(MiniGame miniGame) {
    for (int i = 0; i < kStationCount; ++i)
        if (kStationFacts[i].miniGame == miniGame)
            return i + 1;
    return 0;
}

// The mini-game of station 1 … 7; None for any other index.
constexpr MiniGame miniGameForLevel(int station) {
    return station >= 1 && station <= kStationCount ? kStationFacts[station - 1].miniGame : MiniGame::None;
}

// The tile of station 1 … 7; 0 for any other index.
constexpr int stationTile(int station) {
    return station >= 1 && station <= kStationCount ? kStationFacts[station - 1].tile : 0;
}

// The station (1 … 7) on a board tile; 0 for a tile without one.
constexpr int stationAtTile(int tile) {
    for (int i = 0; i < kStationCount; ++i)
        if (kStationFacts[i].tile == tile)
            return i + 1;
    return 0;
}

} // namespace game
