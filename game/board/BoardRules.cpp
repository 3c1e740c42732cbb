#include "game/board/BoardRules.h"

#include "game/app/GameState.h"

#include <algorithm>

namespace game {
namespace {

int faceOf(uint32_t drawn, int faces) {
    return static_cast<int>(drawn % static_cast<uint32_t>(faces)) + 1;
}

int* walkRecordOf(Figure figure) {
    return figure == Figure::Heroine ? Char1_Dice_Counter : Char2_Dice_Counter;
}

// Never less than 0: a figure already on tile 100 stays there.
int stepsLeftFrom(int tile) {
    return std::max(0, kLastTile - tile);
}

// The first station in station order that a walk from `from` to `to` would reach and that is still
// unclaimed; 0 if none. Stations at or behind `from` are already claimed in a regular game.
int firstOpenStationOnWay(int from, int to) {
    for (int station = 1; station <= kStationCount; ++station) {
        const int tile = stationTile(station);
        if (tile > from && tile <= to && IsView_Selected[station] == 0)
            return station;
    }
    return 0;
}

void claimStation(int station) {
    Which_Level = station;
    IsView_Selected[station] = 1;
}

int cutHeroineRoll(int drawn, int& claimedStation) {
    const int from = Char1_Dice_Counter[kWalkTarget];
    claimedStation = firstOpenStationOnWay(from, from + drawn);
    if (claimedStation != 0) {
        claimStation(claimedStation);
        return stationTile(claimedStation) - from;
    }
    // Only reachable once the last station was claimed on a board left before she arrived on it.
    return std::min(drawn, stepsLeftFrom(from));
}

// Once the heroine is on the board the cat draws again, never more than her last raw roll.
int catRedraw(eng::Random& random) {
    const bool heroineHasRolled = Random_Dice_Number_Char1 >= 1 && Random_Dice_Number_Char1 <= kDieFaces;
    return faceOf(random.next(), heroineHasRolled ? Random_Dice_Number_Char1 : kDieFaces);
}

int cutCatRoll(int drawn, eng::Random& random) {
    const int from = Char2_Dice_Counter[kWalkTarget];
    if (from + drawn > kLastTile)
        return stepsLeftFrom(from);
    if (Char1_Dice_Counter[kWalkTarget] < 1)
        return drawn;
    return std::min(catRedraw(random), stepsLeftFrom(from));
}

void showFaceOnDie(int steps) {
    if (steps < 1)
        return;
    Ls_Dice_Counter = dieEndFrame(steps);
    Ls_Small_Dice_Number = Ls_Dice_Counter;
}

WalkStep stepTowardsTarget(Figure figure) {
    int* record = walkRecordOf(figure);
    if (record[kWalkReached] < record[kWalkTarget]) {
        ++record[kWalkReached];
        return {WalkResult::Stepped, record[kWalkReached]};
    }
    return {figure == Figure::Heroine ? WalkResult::CatsTurnNext : WalkResult::HeroinesTurnNext,
            record[kWalkReached]};
}

} // namespace

int dieEndFrame(int face) {
    return 24 * (std::clamp(face, 1, kDieFaces) - 1) + 1;
}

Roll rollDie(eng::Random& random) {
    Roll roll;
    roll.figure = Which_Char_Turn == kHeroinesTurn ? Figure::Heroine : Figure::Cat;
    roll.drawn = faceOf(random.next(), kDieFaces);
    if (roll.figure == Figure::Heroine) {
        Random_Dice_Number_Char1 = roll.drawn;
        roll.steps = cutHeroineRoll(roll.drawn, roll.claimedStation);
    } else {
        roll.steps = cutCatRoll(roll.drawn, random);
    }
    showFaceOnDie(roll.steps);
    roll.endFrame = Ls_Dice_Counter;
    walkRecordOf(roll.figure)[kWalkTarget] += roll.steps;
    return roll;
}

WalkStep walkHeroine(bool stationFlag) {
    WalkStep step = stepTowardsTarget(Figure::Heroine);
    if (step.result == WalkResult::Stepped)
        return step;
    Which_Char_Turn = kCatsTurn;
    // Tile 100 ends the game even when the board that claimed it was left before she arrived:
    // otherwise she could never finish and her next roll would carry her off the path.
    if (step.tile == kLastTile && !stationFlag) {
        claimStation(kStationCount);
        stationFlag = true;
    }
    if (stationFlag)
        step.result = WalkResult::OpenStation;
    return step;
}

WalkStep walkCat() {
    const WalkStep step = stepTowardsTarget(Figure::Cat);
    if (step.result != WalkResult::Stepped)
        Which_Char_Turn = kHeroinesTurn;
    return step;
}

bool isCatsTurn() {
    return Which_Char_Turn == kCatsTurn;
}

bool acceptHeroineTileTap(int tile) {
    if (Which_Char_Turn != kHeroinesTurn || tile < 1 || tile > kLastTile)
        return false;
    if (tile != Char1_Dice_Counter[kWalkTarget] || Ls_Nunmber_Done[tile])
        return false;
    Ls_Nunmber_Done[tile] = true;
    return true;
}

void resetBoard() {
    Which_Char_Turn = kHeroinesTurn;
    Phs7_View_Counter = 1;
    Phs8_View_Counter = 1;
    Phs8_Which_Fruit_Flavor = 1;
    for (int* record : {Char1_Dice_Counter, Char2_Dice_Counter}) {
        record[kWalkTarget] = 0;
        record[kWalkReached] = 0;
    }
    Phs1_Which_Item = 0;
    Phs2_View_Counter = 0;
    Phs3_View_Counter = 0;
    Phs4_View_Counter = 0;
    std::fill(IsView_Selected + 1, IsView_Selected + kStationCount + 1, 0);
    std::fill(Ls_Nunmber_Done + 1, Ls_Nunmber_Done + kLastTile + 1, false);
}

MiniGame enterStationMiniGame() {
    const MiniGame miniGame = miniGameForLevel(Which_Level);
    if (miniGame == MiniGame::Phase8)
        resetBoard();
    return miniGame;
}

} // namespace game
