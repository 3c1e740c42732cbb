#pragma once
// The pieces of the brush painter that need no drawing: the grid of cells, the brush footprint, where a
// stroke stamps the brush, and which pixels are boundaries.
//
// The grid has 1100 columns × 770 rows; cell (x, y) lies at index x · 770 + y. A picture may be at most
// that large: the painter clips a larger one to the grid.
#include "engine/core/Math.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace game::painting {

constexpr int kGridColumns = 1100;
constexpr int kGridRows = 770;
// Distance between two stamps of the brush along the finger's path, in layer units.
constexpr int kStrokeSampleStep = 4;
// A pixel whose red, green and blue are all at most this is dark: a boundary the brush does not cross.
constexpr int kBoundaryLevel = 100;

inline bool isDarkPixel(eng::Color4B pixel) {
    return pixel.r <= kBoundaryLevel && pixel.g <= kBoundaryLevel && pixel.b <= kBoundaryLevel;
}

inline bool sameRgb(eng::Color4B a, eng::Color4B b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// One 32-bit colour per cell, all (0, 0, 0, 0) when made.
class CellGrid {
  public:
    CellGrid() : cells_(static_cast<size_t>(kGridColumns) * kGridRows, eng::Color4B{0, 0, 0, 0}) {
        // Written out now, so that the memory is really there before the first picture is analysed.
        std::fill(cells_.begin(), cells_.end(), eng::Color4B{0, 0, 0, 0});
    }

    static size_t indexOf(int x, int y) {
        return static_cast<size_t>(x) * kGridRows + static_cast<size_t>(y);
    }
    static bool contains(int x, int y) { return x >= 0 && x < kGridColumns && y >= 0 && y < kGridRows; }

    // x and y must lie in the grid.
    eng::Color4B at(int x, int y) const { return cells_[indexOf(x, y)]; }
    void set(int x, int y, eng::Color4B colour) { cells_[indexOf(x, y)] = colour; }
    // The cells of column x, rows 0 … 769 (for passes over many cells).
    eng::Color4B* column(int x) { return &cells_[indexOf(x, 0)]; }

  private:
    std::vector<eng::Color4B> cells_;
};

// The cells the brush covers, relative to its lower-left corner: per column, a first row and a count.
struct BrushFootprint {
    static constexpr int kMaxColumns = 400;
    int columnCount = 0;
    std::array<int, kMaxColumns> firstRow{};
    std::array<int, kMaxColumns> rowCount{};
};

// The full rectangle under a brush of the given size: ⌈w⌉ − 1 columns of ⌈h⌉ − 1 rows from row 0
// (at most kMaxColumns columns; an empty size covers nothing).
BrushFootprint rectangleFootprint(eng::Size brushSize);

// Calls stamp(point) for the points where a move from `from` to `to` stamps the brush: every
// kStrokeSampleStep units from `from` while the distance covered is below ⌊d⌋. A move of 1 unit or less
// stamps nothing.
template <typename Stamp> void forEachStrokeSample(eng::Vec2 from, eng::Vec2 to, Stamp&& stamp) {
    float distance = from.distance(to);
    if (!(distance > 1) || !std::isfinite(distance))
        return;
    auto whole = static_cast<int>(std::floor(distance));
    for (int e = 0; e < whole; e += kStrokeSampleStep)
        stamp(from + (to - from) * (static_cast<float>(e) / distance));
}

} // namespace game::painting
