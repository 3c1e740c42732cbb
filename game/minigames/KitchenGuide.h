#pragma once
// KitchenGuide: what guided play says in the kitchen's steps that begin without a word of their own
// (the moulds, colouring and decorating). In guided play such a step says what to do a second after
// it opens, says it again when the child has been left alone for 15 s, and decorating points the hand
// at its first category button until a touch. Off, none of it is used.
#include "engine/core/Math.h"

namespace game {

class Phase8;

// The line that tells what to do in kitchen step 1 … 6; null for a step that says it already.
const char* kitchenGuideLine(int step);

// At the step's opening: the line after 1.0 s, the idle reminder, the hand.
void startKitchenGuide(Phase8& kitchen);
// A touch: the hand goes.
void kitchenGuideTouched(Phase8& kitchen);
// The idle reminder's turn: the line again, and the hand.
void remindInTheKitchen(Phase8& kitchen);

} // namespace game
