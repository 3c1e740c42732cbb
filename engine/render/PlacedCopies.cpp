/*
 * Keeps sampled pictures by their placing and decides when one is worth keeping. A lane calls
 * find() as it draws, and the entry's streak and the byte total settle whether it gets a kept
 * copy, makes one or gets nothing. The lanes share the entries under one mutex, but the slow
 * sampling runs outside it, with `making` holding the entry in place. prune() and forget() erase
 * entries and give their bytes back.
 */
#include "engine/render/PlacedCopies.h"

#include <algorithm>

namespace eng {

namespace {
// Four bytes a pixel: a 1280 × 720 box takes 3,686,400, so six such copies fit under kBytesAtMost
// and a seventh does not.
size_t bytesOf(const PlacedCopies::Placing& p) {
    return static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4;
}
} // namespace

bool PlacedCopies::Placing::operator==(const Placing& o) const {
    return bits == o.bits && version == o.version && format == o.format && stride == o.stride &&
           partX == o.partX && partY == o.partY && partW == o.partW && partH == o.partH &&
           sampling == o.sampling && width == o.width && height == o.height &&
           std::equal(matrix, matrix + 6, o.matrix);
}

// Mixes only fields that operator== compares; hashing any other would let equal placings miss each
// other.
size_t PlacedCopies::Hash::operator()(const Placing& p) const {
    size_t h = std::hash<const void*>()(p.bits);
    auto mix = [&h](uint64_t v) { h = (h ^ static_cast<size_t>(v)) * 1099511628211ull; };
    for (int v : {p.partX, p.partY, p.partW, p.partH, p.stride, p.sampling, p.width, p.height})
        mix(static_cast<uint64_t>(static_cast<uint32_t>(v)));
    mix(p.version);
    mix(p.format);
    for (int64_t v : p.matrix)
        mix(static_cast<uint64_t>(v));
    return h;
}

PlacedCopies::Copy PlacedCopies::find(const Placing& placing, uint64_t frame, const Make& make) {
    size_t bytes = bytesOf(placing);
    Entry* entry = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Entry& e = entries_[placing];
        // Two lanes asking in one frame count once. Seen in frames 10, 11 and 12, the streak runs
        // 1, 2, 3 and the copy is made in 12; a skipped frame starts it again at 1.
        if (e.lastFrame != frame) {
            e.streak = e.lastFrame + 1 == frame && e.streak > 0 ? e.streak + 1 : 1;
            e.lastFrame = frame;
        }
        if (e.pixels && !e.making)
            return {e.pixels.get(), placing.width, placing.height};
        if (e.making || e.streak < kFramesBeforeCopy || bytes_ + bytes > kBytesAtMost)
            return {};
        e.making = true;
        // Reserved before the lock is let go, so a lane starting another copy meanwhile counts
        // these bytes too.
        bytes_ += bytes;
        entry = &e; // an unordered map's entries stay where they are while others come and go
    }
    auto pixels = std::make_unique<uint32_t[]>(bytes / 4);
    make(pixels.get(), placing.width, placing.height);
    std::lock_guard<std::mutex> lock(mutex_);
    entry->pixels = std::move(pixels);
    entry->making = false;
    return {entry->pixels.get(), placing.width, placing.height};
}

void PlacedCopies::prune(uint64_t frame) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& e = it->second;
        // A placing seen once and not again is forgotten at once; a copy is kept a while.
        uint64_t keep = e.pixels ? kUnusedFrames : 1;
        // A copy last used in frame 10 goes at frame 71, an entry without pixels at 12. One being
        // made stays, since find() still points at it.
        if (!e.making && e.lastFrame + keep < frame) {
            if (e.pixels)
                bytes_ -= bytesOf(it->first);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void PlacedCopies::forget(const uint32_t* bits) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->first.bits != bits || it->second.making) {
            ++it;
            continue;
        }
        if (it->second.pixels)
            bytes_ -= bytesOf(it->first);
        it = entries_.erase(it);
    }
}

} // namespace eng
