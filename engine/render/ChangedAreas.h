#pragma once
// ChangedAreas: the parts of a kept frame to draw again, as a short list of rectangles.
//
// Things that changed in scattered places (sparkles over a picture) leave several small rectangles
// instead of one that spans the screen. A rectangle that overlaps another, or comes within
// kNearPixels of it, joins it; past kMaxAreas rectangles a new one joins the rectangle it grows least.
// The rectangles of the list never overlap.
#include <SDL.h>

#include <vector>

namespace eng {

class ChangedAreas {
  public:
    static constexpr int kMaxAreas = 12;
    static constexpr int kNearPixels = 16;

    void clear() { areas_.clear(); }
    bool empty() const { return areas_.empty(); }
    // Adds `box` (nothing when it is empty).
    void add(const SDL_Rect& box);
    // Makes the rectangle at `index` take in `box` too, joining it with any it then meets.
    void grow(size_t index, const SDL_Rect& box);
    // Keeps only the parts inside `bounds`.
    void clipTo(const SDL_Rect& bounds);
    // The smallest rectangle round them all (empty when there are none).
    SDL_Rect bounds() const;
    const std::vector<SDL_Rect>& areas() const { return areas_; }

  private:
    void joinFrom(size_t index);

    std::vector<SDL_Rect> areas_;
};

} // namespace eng
