#pragma once
// Random: the one source of random numbers for everything above the engine.
//
// A uniform 32-bit generator (xoshiro128**). The game seeds it from the operating system; tests seed
// it with a fixed value or script it: scripted values are handed out first, in order, and only then
// does the generator take over again. Every value drawn can be observed (the trace uses this).
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace eng {

class Random {
  public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }

    // Restarts the generator from the given seed; scripted values are kept.
    void reseed(uint64_t seed);
    // A seed from the operating system's entropy source.
    static uint64_t seedFromOs();

    // Queues exact values that the next draws return, before the generator resumes.
    void script(const std::vector<uint32_t>& values);
    void clearScript() { scripted_.clear(); }
    size_t scriptedLeft() const { return scripted_.size(); }

    // A uniform value in [0, 2^32).
    uint32_t next();
    // A uniform real in [0, 1).
    double nextUnit() { return next() / 4294967296.0; }
    // A uniform real in [lo, hi).
    float range(float lo, float hi) { return lo + static_cast<float>(nextUnit()) * (hi - lo); }
    // A uniform real in [-1, 1), for the variances of particle systems.
    float minusOneToOne() { return static_cast<float>(nextUnit() * 2.0 - 1.0); }

    uint64_t seed() const { return seed_; }
    uint64_t drawCount() const { return draws_; }
    // Called with every value drawn (the trace); empty by default.
    void setObserver(std::function<void(uint32_t)> observer) { observer_ = std::move(observer); }

  private:
    uint32_t generate();

    uint64_t seed_ = 1;
    uint64_t draws_ = 0;
    uint32_t state_[4] = {};
    std::deque<uint32_t> scripted_;
    std::function<void(uint32_t)> observer_;
};

} // namespace eng
