/*
 * Scattered boxes are gathered into a short list of rectangles. add merges a box into the first
 * rectangle near it, appends it, or, once the list is full, widens the rectangle whose area grows
 * least. A widened rectangle may come near others, so grow ends in joinFrom, which folds those in.
 */
#include "engine/render/ChangedAreas.h"

#include <cstddef>
#include <cstdint>
#include <limits>

namespace eng {
namespace {

int64_t areaOf(const SDL_Rect& r) {
    return static_cast<int64_t>(r.w) * static_cast<int64_t>(r.h);
}

// The comparisons are strict: if a spans x 0 to 10, a b starting at 25 is near sideways (25 - 16 <
// 10), one at 26 is not.
bool near(const SDL_Rect& a, const SDL_Rect& b) {
    const int gap = ChangedAreas::kNearPixels;
    return a.x - gap < b.x + b.w && b.x - gap < a.x + a.w && a.y - gap < b.y + b.h && b.y - gap < a.y + a.h;
}

SDL_Rect unionOf(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect both;
    SDL_UnionRect(&a, &b, &both);
    return both;
}

} // namespace

void ChangedAreas::add(const SDL_Rect& box) {
    if (box.w <= 0 || box.h <= 0)
        return;
    for (size_t i = 0; i < areas_.size(); ++i)
        if (near(areas_[i], box))
            return grow(i, box);
    if (areas_.size() < kMaxAreas) {
        areas_.push_back(box);
        return;
    }
    size_t best = 0;
    int64_t leastGrowth = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < areas_.size(); ++i) {
        // Growth counts the gap too: 10x10 areas at x 0 and 30 unite to 40x10, a growth of 300.
        int64_t growth = areaOf(unionOf(areas_[i], box)) - areaOf(areas_[i]);
        if (growth < leastGrowth)
            leastGrowth = growth, best = i;
    }
    grow(best, box);
}

void ChangedAreas::grow(size_t index, const SDL_Rect& box) {
    if (box.w <= 0 || box.h <= 0)
        return;
    areas_[index] = unionOf(areas_[index], box);
    joinFrom(index);
}

// The rectangle at `index` has grown: every other one it now comes near joins it, until none does.
void ChangedAreas::joinFrom(size_t index) {
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t j = 0; j < areas_.size(); ++j) {
            if (j == index || !near(areas_[index], areas_[j]))
                continue;
            areas_[index] = unionOf(areas_[index], areas_[j]);
            areas_.erase(areas_.begin() + static_cast<std::ptrdiff_t>(j));
            // Erasing an earlier entry moves the grown rectangle down one place.
            if (j < index)
                --index;
            // The scan restarts because the larger union may now reach rectangles already passed
            // over.
            joined = true;
            break;
        }
    }
}

void ChangedAreas::clipTo(const SDL_Rect& bounds) {
    size_t kept = 0;
    for (const SDL_Rect& area : areas_) {
        SDL_Rect inside;
        if (SDL_IntersectRect(&area, &bounds, &inside))
            areas_[kept++] = inside;
    }
    areas_.resize(kept);
}

SDL_Rect ChangedAreas::bounds() const {
    SDL_Rect all{0, 0, 0, 0};
    for (size_t i = 0; i < areas_.size(); ++i)
        all = i == 0 ? areas_[i] : unionOf(all, areas_[i]);
    return all;
}

} // namespace eng
