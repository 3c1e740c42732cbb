#pragma once
// BoardRules: the rules of the board game, as free operations on the shared game state.
//
// The board path has 100 tiles; the heroine (the child's figure) and the cat take turns. Seven tiles
// are stations: a roll that would carry the heroine past a station she has not claimed in this game
// is cut so that she stops on it, and her arrival there opens that station's mini-game. The last
// station is tile 100; reaching it starts a new game. The cat ignores stations, never rolls more than
// the heroine's last raw roll once she is on the board, and stops on tile 100 at the latest.
//
// The board scene calls these from its own operations (dice_Effect, char1_Move, char2_Move,
// cat_Turn_AutoOpen_Dice, redirectToLevel) and presents the result. The station flag (a roll has
// claimed a station and the heroine is on her way to it) belongs to the scene: a new board scene
// starts without it, so a station claimed on a board that was left before the heroine arrived stays
// claimed and is skipped for the rest of the game.
#include "game/app/StationFacts.h"

#include "engine/core/Random.h"

namespace game {

inline constexpr int kLastTile = 100;
inline constexpr int kDieFaces = 6;

// Frame of the die animation on which face 1 … 6 shows: 24·(face − 1) + 1 (a face outside is taken
// as the nearest one).
int dieEndFrame(int face);

enum class Figure { Heroine, Cat };

struct Roll {
    Figure figure = Figure::Heroine; // whose target moved
    int drawn = 0;                   // the face the die first fell on, 1 … 6
    int steps = 0;                   // the current roll after every cut: what was added to the target
    int claimedStation = 0;          // 1 … 7 when the heroine's roll claimed that station, else 0
    int endFrame = 0;                // the frame the die stops on: Ls_Dice_Counter after the roll
};

// The rules of dice_Effect, for the figure whose turn it is: draws the die, cuts the heroine's roll at
// the first unclaimed station it would reach (claiming it and setting Which_Level) or the cat's at
// tile 100, sets Ls_Dice_Counter and Ls_Small_Dice_Number to the face's end frame (unchanged for a
// roll of 0) and adds the roll to the figure's target. The scene sets its station flag when
// claimedStation is not 0. A roll of 0 (the figure already on tile 100) keeps the die's last face.
Roll rollDie(eng::Random& random);

enum class WalkResult {
    Stepped,          // moved one tile on; the scene moves the token and calls again after the move
    OpenStation,      // the heroine arrived on a claimed station: celebrate, then redirectToLevel
    CatsTurnNext,     // the heroine arrived elsewhere: the cat's turn follows
    HeroinesTurnNext, // the cat arrived: the child is invited to roll
};
struct WalkStep {
    WalkResult result = WalkResult::Stepped;
    int tile = 0; // the tile the figure stands on after this call
};

// The rules of char1_Move: one tile towards the heroine's target, or, once she is there, the end of
// her walk, which hands the turn to the cat. stationFlag is the scene's station flag; the scene
// clears it when OpenStation comes back. Arriving on tile 100 always ends the game, flag or not.
WalkStep walkHeroine(bool stationFlag);
// The rules of char2_Move: one tile towards the cat's target, or the end of its walk, which hands
// the turn back to the heroine.
WalkStep walkCat();

// cat_Turn_AutoOpen_Dice runs only while this holds.
bool isCatsTurn();

// The tap that starts the heroine's walk: accepted only on her turn, on exactly her target tile and
// only once per tile and game. An accepted tap marks the tile in Ls_Nunmber_Done.
bool acceptHeroineTileTap(int tile);

// A new game on the board: both figures off the board, the heroine's turn, no station claimed, no
// tile tapped and every mini-game counter at its first value. Which_Level, the last roll and the die
// pictures are kept (the last mini-game still reads Which_Level).
void resetBoard();

// The rules of redirectToLevel: the mini-game to open for Which_Level, after resetting the board when
// it is the last station's. None (and nothing changed) for a Which_Level outside 1 … 7.
MiniGame enterStationMiniGame();

} // namespace game
