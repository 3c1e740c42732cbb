#pragma once
// Scenes: where every scene of the game is made, so that scenes can lead to one another without
// knowing one another's classes. Each function returns a new scene, ready to run or to replace the
// running one.
#include "game/app/StationFacts.h"

#include "engine/core/Node.h"

namespace game::scenes {

eng::Ptr<eng::Scene> splash();
eng::Ptr<eng::Scene> title();
eng::Ptr<eng::Scene> openingRun();
eng::Ptr<eng::Scene> board();
// The mini-game of a station; an empty scene for MiniGame::None.
eng::Ptr<eng::Scene> miniGame(MiniGame which);
// Starts decoding the pictures of a mini-game's first screen, so that its scene finds them ready;
// nothing for MiniGame::None.
void decodePicturesAhead(MiniGame which);
// Whether the pack's part with a mini-game's pictures and voices is in; asking brings it first where
// the pack comes in parts. Always true for MiniGame::None and where the whole pack is there.
bool miniGamePartIn(MiniGame which);
// The same for the title's part (its pictures, font and privacy page) and the board's (the opening run
// and the board).
bool titlePartIn();
bool boardPartIn();

} // namespace game::scenes
