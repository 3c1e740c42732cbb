#include "game/painting/PaintGrid.h"

#include <algorithm>

namespace game::painting {

namespace {
// ⌈extent⌉ − 1, and 0 for an extent that covers no whole cell (or is not a number).
int cellsCovered(float extent) {
    if (!(extent > 1))
        return 0;
    return static_cast<int>(std::min(std::ceil(extent), static_cast<float>(kGridColumns + kGridRows))) - 1;
}
} // namespace

BrushFootprint rectangleFootprint(eng::Size brushSize) {
    BrushFootprint footprint;
    footprint.columnCount = std::min(cellsCovered(brushSize.width), BrushFootprint::kMaxColumns);
    int rows = cellsCovered(brushSize.height);
    for (int i = 0; i < footprint.columnCount; ++i) {
        footprint.firstRow[static_cast<size_t>(i)] = 0;
        footprint.rowCount[static_cast<size_t>(i)] = rows;
    }
    return footprint;
}

} // namespace game::painting
