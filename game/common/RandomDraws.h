#pragma once
// RandomDraws: the game's random choices, all drawn from the engine's Random (seeded once per run),
// so that a run can be replayed and a test can script the numbers.
//
// A choice draws one uniform 32-bit number and reduces it by modulo; a shuffle is Fisher–Yates from
// the last index down: for i = n − 1 down to 1, entry i swaps with entry (r mod (i + 1)), a new draw r
// each step. Repeats are allowed wherever a scene does not forbid them.
#include <cstddef>
#include <cstdint>
#include <utility>

namespace game {

// One uniform 32-bit number.
uint32_t drawRandom();
// drawRandom() mod n, for n ≥ 1.
int drawBelow(int n);

// Shuffles `count` entries starting at `first` in place.
template <typename T> void shuffleFromLastIndex(T* first, size_t count) {
    for (size_t i = count; i-- > 1;) {
        size_t j = drawRandom() % (i + 1);
        std::swap(first[i], first[j]);
    }
}
template <typename Container> void shuffleFromLastIndex(Container& entries) {
    shuffleFromLastIndex(entries.data(), entries.size());
}

} // namespace game
