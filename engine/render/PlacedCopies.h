#pragma once
// PlacedCopies: pictures as a canvas places them (scaled or turned, sampled through a transform), kept
// while they stay where they are.
//
// Sampling a picture through a transform costs several times a plain copy. A picture placed alike
// frame after frame (a background stretched to the screen, a sign that does not move) is sampled once
// into a copy of its box, and later frames copy that instead: the copy holds the very pixels the
// sampling gives, so the frame is the same to the bit. A placing is copied once it has been seen
// kFramesBeforeCopy frames running, so that pictures in motion are not copied in vain; copies not used
// for kUnusedFrames frames are let go, and all of them together stay under kBytesAtMost.
//
// The lanes of a canvas ask from their own threads: the store is shared and locked. A copy is made by
// the first lane that needs it, outside the lock, while the other one samples the picture itself.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace eng {

class PlacedCopies {
  public:
    static constexpr int kFramesBeforeCopy = 3;
    static constexpr uint64_t kUnusedFrames = 60;
    static constexpr size_t kBytesAtMost = 24u << 20;

    // One placing: which picture (its pixels and their version), the part of it shown, how it is
    // sampled, and the transform from the box's own pixels to the part's, in pixman's fixed point.
    struct Placing {
        const uint32_t* bits = nullptr;
        uint32_t version = 0;
        uint32_t format = 0;
        int stride = 0;
        int partX = 0, partY = 0, partW = 0, partH = 0;
        int sampling = 0;
        int width = 0, height = 0; // the box
        int64_t matrix[6] = {};    // the two upper rows of the transform
        bool operator==(const Placing& o) const;
    };
    // A finished copy: premultiplied pixels of the box, rows `width` pixels apart.
    struct Copy {
        const uint32_t* bits = nullptr;
        int width = 0, height = 0;
    };
    // Fills `pixels` (width × height, cleared) with the placing's pixels.
    using Make = std::function<void(uint32_t* pixels, int width, int height)>;

    // The copy of `placing` when there is one; made now by `make` when it is due. Null otherwise:
    // the caller samples the picture itself.
    Copy find(const Placing& placing, uint64_t frame, const Make& make);
    // Lets go of copies not used lately (call between frames, when no lane draws).
    void prune(uint64_t frame);
    // Lets go of every copy of the picture whose pixels are at `bits` (it is going away).
    void forget(const uint32_t* bits);
    size_t bytes() const { return bytes_; }
    size_t count() const { return entries_.size(); }

  private:
    struct Hash {
        size_t operator()(const Placing& p) const;
    };
    struct Entry {
        uint64_t lastFrame = 0;
        int streak = 0;
        bool making = false;
        std::unique_ptr<uint32_t[]> pixels; // set once made
    };

    std::mutex mutex_;
    std::unordered_map<Placing, Entry, Hash> entries_;
    size_t bytes_ = 0;
};

} // namespace eng
