/*
 * Holds the table that ties each mini-game to its scene factory, task lines and picture prefixes,
 * and answers two questions from it. A level number is turned into a MiniGame value, which selects
 * the row; the row's prefixes then tell which pictures to decode early.
 */
#include "game/minigames/Stations.h"

#include "game/app/StationFacts.h"
#include "game/minigames/Phase2.h"
#include "game/minigames/Phase3.h"
#include "game/minigames/Phase4.h"
#include "game/minigames/Phase5.h"
#include "game/minigames/Phase6.h"
#include "game/minigames/Phase7.h"
#include "game/minigames/Phase8.h"

#include "engine/app/Engine.h"
#include "engine/render/Graphics.h"

#include <array>

namespace game {

namespace {

// The table is built on the first call and lives until the program ends, so pointers to its rows
// stay valid. Rows are found by their def's mini-game, so their order here does not matter, but
// each needs a def, as the search reads it without a test.
const std::array<Station, kStationCount>& stations() {
    static const std::array<Station, kStationCount> table = {{
        {&Phase2::kDef,
         &Phase2::createScene,
         {{"Pose_8", "Pose_9"},
          "decorate the chocolates.mp3",
          5.76f,
          "Drag the pieces and put them.mp3",
          5.19f},
         {"Phs2_"}},
        {&Phase3::kDef,
         &Phase3::createScene,
         {{"Pose_8", "Pose_9"}, "catch all these letters.mp3", 12.67f, "", 0},
         {"Phase3_", "Phs3_"}},
        {&Phase4::kDef, &Phase4::createScene, {{"Pose_8"}, "Count the candies.mp3", 7.56f, "", 0}, {"Phs4_"}},
        {&Phase5::kDef,
         &Phase5::createScene,
         {{"Pose_8", "Pose_9"}, "All the lollipops are growing in the garden.mp3", 13.55f, "", 0},
         {"Phs5_"}},
        {&Phase6::kDef,
         &Phase6::createScene,
         {{"Pose_8", "Pose_9"},
          "All the things Zuzu needs are here.mp3",
          5.24f,
          "Zuzu needs your help to find things.mp3",
          8.03f},
         {"Phs6_"}},
        {&Phase7::kDef,
         &Phase7::createScene,
         {{"Pose_8"}, "Every objects are hidden.mp3", 8.3f, "", 0},
         {"Phs7_"}},
        {&Phase8::kDef,
         &Phase8::createScene,
         {{"Pose_8"}, "prepare some delicious food.mp3", 8.5f, "", 0},
         {"Phs8_Step1_", "Phs8_Panel", "Phs8_Plate", "Phs8_Jug_", "Phs8_Sugar", "Phs8_Water", "Phs8_Syrup_",
          "Phs8_Spoon_"}},
    }};
    return table;
}

} // namespace

void decodeStationPicturesAhead(const Station& station) {
    eng::Engine& engine = eng::Engine::get();
    // Names from all prefixes are gathered first, so decoding is requested in one call; the
    // kitchen's eight prefixes make one list.
    std::vector<std::string> pictures;
    for (const std::string& prefix : station.picturePrefixes)
        for (std::string& name : engine.assets().namesLike(prefix, ".png"))
            pictures.push_back(std::move(name));
    engine.extension<eng::Graphics>().textures().decodeAhead(pictures);
}

// The level number is not an index into the table: it is first mapped to its mini-game. A level
// that maps to MiniGame::None matches no row and gives null, so callers must test the result.
const Station* stationOf(int whichLevel) {
    const MiniGame miniGame = miniGameForLevel(whichLevel);
    for (const Station& station : stations())
        if (miniGame != MiniGame::None && station.def->miniGame == miniGame)
            return &station;
    return nullptr;
}

} // namespace game
