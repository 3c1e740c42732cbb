#pragma once
// GameState: the process-wide state that outlives every scene.
//
// Plain variables of static lifetime, owned by nobody, read and written on the main thread only. A
// board scene is rebuilt from them each time it is shown, so a game goes on where it stood; nothing
// here is saved, so a new process starts a new game. These are the only mutable globals of the game.
//
// Array layouts (elements 0 and the unlisted ones are never used):
//   Char1_Dice_Counter / Char2_Dice_Counter: [kWalkTarget] the tile the figure walks to (0 = not yet
//       on the board), [kWalkReached] the tile it has reached; the heroine's and the cat's.
//   IsView_Selected: [1 … 7] 1 once that station has been claimed in this game.
//   Ls_Nunmber_Done: [1 … 100] true once the child has tapped that tile to send the heroine there.

namespace game {

inline constexpr int kWalkRecordSize = 10;
inline constexpr int kWalkTarget = 1;
inline constexpr int kWalkReached = 2;
inline constexpr int kStationFlagsSize = 20;
inline constexpr int kTileFlagsSize = 200;

inline constexpr int kHeroinesTurn = 1;
inline constexpr int kCatsTurn = 2;

// Sound switches of the title screen: 1 on, 0 off.
extern int music;
extern int effects;

// Tall-screen layout, set at launch: scenes squeeze their layer vertically to 0.8 and push elements
// near the top and bottom edges outwards by I5_Width screen units.
extern bool isIphone5;
extern int I5_Width;

// The board game.
extern int Which_Char_Turn; // kHeroinesTurn or kCatsTurn
extern int Char1_Dice_Counter[kWalkRecordSize];
extern int Char2_Dice_Counter[kWalkRecordSize];
extern int IsView_Selected[kStationFlagsSize];
extern bool Ls_Nunmber_Done[kTileFlagsSize];
extern int Which_Level;              // 1 … 7: the station last claimed; selects the mini-game
extern int Ls_Dice_Counter;          // end frame of the last die roll animation
extern int Ls_Small_Dice_Number;     // number in the small die button's picture name
extern int Random_Dice_Number_Char1; // the heroine's last roll before any cut at a station

extern bool Is_Char_Popup; // a task popup is on screen
// Ways of play set at launch, both off by default (game/common/GuidedPlay.h): guided play for the
// youngest children, and drags that can also be done by two taps.
extern bool Guided_Play;
extern bool Tap_To_Move;
extern bool isLevelScreen; // the board has been shown since the title screen last told the host

// Showing counters of the mini-games and the candy kitchen's step and flavour.
extern int Phs1_Which_Item;
extern int Phs3_View_Counter;
extern int Phs4_View_Counter;
extern int Phs2_View_Counter;
extern int Phs7_View_Counter;
extern int Phs8_View_Counter;
extern int Phs8_Which_Fruit_Flavor;

// Puts every variable above back to the value it has when the process starts (a new process, or a
// test that needs a clean slate). The board's own reset for a new game is resetBoard() in
// game/board/BoardRules.h and leaves the sound switches, the layout and Which_Level alone.
void resetGameStateToProcessStart();

} // namespace game
