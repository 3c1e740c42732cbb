/*
 * Draws 32-bit numbers from a four-word state that reseed() fills by stretching one 64-bit seed
 * through splitMix64(). next() hands out queued values first and otherwise steps the generator;
 * either way the draw is counted and passed to the observer if one is set.
 */
#include "engine/core/Random.h"

#include <random>

namespace eng {

namespace {
uint64_t splitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint32_t rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
} // namespace

void Random::reseed(uint64_t seed) {
    seed_ = seed;
    uint64_t x = seed;
    uint64_t a = splitMix64(x), b = splitMix64(x);
    state_[0] = static_cast<uint32_t>(a);
    state_[1] = static_cast<uint32_t>(a >> 32);
    state_[2] = static_cast<uint32_t>(b);
    // generate() only shifts, xors and rotates the state, so four zero words would stay zero and
    // every draw would be 0.
    state_[3] = static_cast<uint32_t>(b >> 32) | 1u; // never all zero
}

uint64_t Random::seedFromOs() {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

void Random::script(const std::vector<uint32_t>& values) {
    scripted_.insert(scripted_.end(), values.begin(), values.end());
}

uint32_t Random::generate() {
    uint32_t result = rotl(state_[1] * 5, 7) * 9;
    uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 11);
    return result;
}

uint32_t Random::next() {
    uint32_t value;
    if (!scripted_.empty()) {
        // A queued draw leaves state_ alone, so the generator later resumes exactly where it
        // stopped.
        value = scripted_.front();
        scripted_.pop_front();
    } else {
        value = generate();
    }
    ++draws_;
    if (observer_)
        observer_(value);
    return value;
}

} // namespace eng
