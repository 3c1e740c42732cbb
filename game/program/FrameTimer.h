#pragma once
// FrameTimer: the frame times of a run that draws every frame, for the start-up and smoothness
// figures. It only measures and prints; the run decides when a frame is done.
#include "engine/core/Director.h"

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

class FrameTimer {
  public:
    // A frame that took `took`; `complete` when it showed everything (no picture still decoding).
    // `ticking`, when given, is the part of the frame spent in the game's ticks (the rest is drawing).
    void frameDone(std::chrono::steady_clock::duration took, const eng::Director& director, bool complete,
                   std::optional<std::chrono::steady_clock::duration> ticking = std::nullopt);
    // Prints the figures on stdout, one "name value" a line, and the slowest frames; nothing without frames.
    void report() const;

  private:
    std::vector<double> frames_;
    static constexpr size_t kSlowFramesKept = 20000, kSlowFramesShown = 500;
    std::vector<std::pair<double, std::string>> slow_;
    long long firstFrameRealtimeNs_ = 0;
};

// The wall clock in nanoseconds, as the start-up figures are written.
long long realtimeNs();

} // namespace game
