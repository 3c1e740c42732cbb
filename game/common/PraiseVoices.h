#pragma once
// PraiseVoices: the praise and correction voices that the board and the mini-games draw from. The
// caller draws the random number, so that every scene keeps its own place in the random sequence.
#include <cstdint>

namespace game {

// The praise voices (r mod 7) and correction voices (r mod 6).
const char* praiseVoice(uint32_t r);
const char* correctionVoice(uint32_t r);

} // namespace game
