#pragma once
// The monkey: plays the whole game from launch with random taps, drags, long presses, back keys and
// trips to the background, and checks the game's invariants after every frame. A run is fixed by its
// seed, so a failing seed replays exactly (and can be written out as a journal).
#include <cstdint>
#include <string>

namespace monkey {

struct Options {
    uint64_t seed = 1;
    double seconds = 60;          // virtual time to play
    std::string journalPath;      // when set, the run's input is written there as a journal
    double maxSilentSeconds = 60; // longest stretch with event delivery switched off
};

struct Result {
    bool ok = true;
    std::string failure; // the broken invariant, with the time it broke
    double playedSeconds = 0;
    double longestSilence = 0; // seconds with delivery off, at most
    int scenesSeen = 0;
};

Result play(const Options& options);

} // namespace monkey
