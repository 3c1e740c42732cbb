#pragma once
// BoardTiles: where the 100 tiles of the board path lie (which of them are stations is the station
// table's, game/app/StationFacts.h). The board and the asset pack's generator (which draws the path
// and its tiles) both read this one table, so the pictures and the game cannot drift apart. Plain
// data, with nothing of the engine.
//
// The path winds up from the bottom left: tile 1 sits beside the figures' start places, tile 100 at
// the right end of the top loop. Design points, y up.

namespace game {

struct TilePoint {
    int x;
    int y;
};

inline constexpr int kBoardTileCount = 100;

// Row by row, ten tiles a row: tiles 1–10, 11–20, … 91–100 (index = tile − 1).
inline constexpr TilePoint kBoardTiles[kBoardTileCount] = {
    {74, 217},  {79, 259},  {96, 296},  {134, 319}, {171, 342}, {203, 370}, {220, 407}, {224, 449},
    {218, 489}, {204, 527}, {178, 561}, {144, 589}, {113, 630}, {90, 656},  {78, 694},  {73, 733},
    {73, 775},  {80, 816},  {99, 851},  {143, 864}, {180, 840}, {194, 804}, {197, 762}, {195, 721},
    {197, 679}, {201, 638}, {217, 603}, {250, 573}, {294, 572}, {325, 599}, {325, 640}, {311, 681},
    {288, 734}, {269, 753}, {253, 791}, {241, 832}, {246, 871}, {267, 906}, {303, 927}, {348, 929},
    {388, 907}, {408, 875}, {406, 834}, {390, 812}, {376, 757}, {381, 715}, {400, 679}, {424, 643},
    {449, 610}, {463, 570}, {467, 533}, {462, 489}, {446, 459}, {421, 417}, {391, 386}, {354, 361},
    {320, 338}, {286, 307}, {262, 273}, {246, 233}, {243, 196}, {248, 152}, {264, 116}, {289, 81},
    {328, 69},  {370, 62},  {410, 88},  {423, 124}, {420, 166}, {410, 206}, {397, 246}, {394, 286},
    {410, 321}, {453, 329}, {486, 304}, {507, 264}, {540, 238}, {581, 239}, {612, 272}, {624, 311},
    {620, 350}, {609, 389}, {592, 428}, {570, 464}, {550, 504}, {531, 547}, {516, 576}, {502, 619},
    {492, 659}, {485, 700}, {481, 738}, {478, 781}, {482, 822}, {492, 860}, {512, 897}, {542, 925},
    {586, 934}, {626, 923}, {654, 887}, {684, 861},
};

} // namespace game
