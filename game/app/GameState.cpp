/*
 * Defines the shared game variables and restores them on request. Each starting value is written
 * twice, in its definition and in the reset function, and the two must agree, or a reset would
 * differ from a fresh process.
 */
#include "game/app/GameState.h"

#include <algorithm>
#include <iterator>

namespace game {

int music = 1;
int effects = 1;
bool isIphone5 = false;
int I5_Width = 0;
int Which_Char_Turn = kHeroinesTurn;
int Char1_Dice_Counter[kWalkRecordSize] = {};
int Char2_Dice_Counter[kWalkRecordSize] = {};
int IsView_Selected[kStationFlagsSize] = {};
// Indexed directly by tile number, so tile 100 uses element 100 and element 0 stays unused.
bool Ls_Nunmber_Done[kTileFlagsSize] = {};
int Which_Level = 0;
int Ls_Dice_Counter = 0;
int Ls_Small_Dice_Number = 1;
int Random_Dice_Number_Char1 = 0;
bool Is_Char_Popup = false;
bool Guided_Play = false;
bool Tap_To_Move = false;
bool isLevelScreen = false;
int Phs1_Which_Item = 0;
int Phs3_View_Counter = 0;
int Phs4_View_Counter = 0;
int Phs2_View_Counter = 0;
// These start at 1, unlike the counters above, and resetBoard() puts them back to 1 as well.
int Phs7_View_Counter = 1;
int Phs8_View_Counter = 1;
int Phs8_Which_Fruit_Flavor = 1;

void resetGameStateToProcessStart() {
    music = 1;
    effects = 1;
    isIphone5 = false;
    I5_Width = 0;
    Which_Char_Turn = kHeroinesTurn;
    // Clears whole arrays, spare elements included, whereas resetBoard() clears only the entries
    // the board uses.
    std::fill(std::begin(Char1_Dice_Counter), std::end(Char1_Dice_Counter), 0);
    std::fill(std::begin(Char2_Dice_Counter), std::end(Char2_Dice_Counter), 0);
    std::fill(std::begin(IsView_Selected), std::end(IsView_Selected), 0);
    std::fill(std::begin(Ls_Nunmber_Done), std::end(Ls_Nunmber_Done), false);
    Which_Level = 0;
    Ls_Dice_Counter = 0;
    Ls_Small_Dice_Number = 1;
    Random_Dice_Number_Char1 = 0;
    Is_Char_Popup = false;
    Guided_Play = false;
    Tap_To_Move = false;
    isLevelScreen = false;
    Phs1_Which_Item = 0;
    Phs3_View_Counter = 0;
    Phs4_View_Counter = 0;
    Phs2_View_Counter = 0;
    Phs7_View_Counter = 1;
    Phs8_View_Counter = 1;
    Phs8_Which_Fruit_Flavor = 1;
}

} // namespace game
