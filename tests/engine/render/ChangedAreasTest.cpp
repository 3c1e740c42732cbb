// The changed parts of a kept frame: scattered changes stay apart, close or overlapping ones join, the
// list stays short, and whatever was added is always inside some rectangle of it, none overlapping.
#include "engine/render/ChangedAreas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace eng {
namespace {

// Boxes go in one at a time and the resulting list is checked against rules that hold whatever way
// they were joined. A box counts as covered only if its intersection with a single area equals the
// box itself; being covered by two areas together is not enough. The tests add exact counts and
// sizes where the joining rule fixes them.
bool inside(const SDL_Rect& box, const std::vector<SDL_Rect>& areas) {
    for (const SDL_Rect& area : areas) {
        SDL_Rect both;
        if (SDL_IntersectRect(&box, &area, &both) && SDL_RectEquals(&both, &box))
            return true;
    }
    return false;
}

// Empty boxes are skipped, as they have nothing to cover. Areas that merely share an edge pass,
// because SDL counts that as no intersection.
void expectCoversAndApart(const std::vector<SDL_Rect>& added, const ChangedAreas& changed) {
    for (const SDL_Rect& box : added) {
        if (box.w > 0 && box.h > 0) {
            EXPECT_TRUE(inside(box, changed.areas())) << box.x << "," << box.y;
        }
    }
    const auto& areas = changed.areas();
    for (size_t i = 0; i < areas.size(); ++i)
        for (size_t j = i + 1; j < areas.size(); ++j)
            EXPECT_FALSE(SDL_HasIntersection(&areas[i], &areas[j])) << i << " and " << j << " overlap";
    EXPECT_LE(areas.size(), static_cast<size_t>(ChangedAreas::kMaxAreas));
}

TEST(ChangedAreas, JoinsWhatIsCloseAndKeepsScatteredChangesApart) {
    struct Case {
        std::string what;
        std::vector<SDL_Rect> added;
        size_t areas;
    };
    // The gap cases follow the constant. The first box ends at x = 10, so a box starting at 10 +
    // near - 1 leaves a gap one short of the limit and joins, while one at 10 + near stays apart.
    const int near = ChangedAreas::kNearPixels;
    // In the last case the new box spans y 5 to 105 and meets both the box at 0 to 10 and the one
    // at 100 to 110. They become one area from 0 to 110, and the box at 300 stays alone.
    const Case cases[] = {
        {"nothing, or only empty boxes", {{5, 5, 0, 9}, {1, 1, 4, -1}}, 0},
        {"two far apart", {{0, 0, 10, 10}, {500, 500, 10, 10}}, 2},
        {"overlapping", {{0, 0, 10, 10}, {5, 5, 10, 10}}, 1},
        {"closer than the gap", {{0, 0, 10, 10}, {10 + near - 1, 0, 10, 10}}, 1},
        {"just the gap apart", {{0, 0, 10, 10}, {10 + near, 0, 10, 10}}, 2},
        {"a box that bridges two joins all three", {{0, 0, 10, 10}, {200, 0, 10, 10}, {5, 0, 200, 10}}, 1},
        {"a box that grows over a third joins it",
         {{0, 0, 10, 10}, {0, 300, 10, 10}, {0, 100, 10, 10}, {0, 5, 10, 100}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChangedAreas changed;
        for (const SDL_Rect& box : c.added)
            changed.add(box);
        EXPECT_EQ(changed.areas().size(), c.areas);
        expectCoversAndApart(c.added, changed);
    }
}

TEST(ChangedAreas, PastTheCapANewBoxJoinsTheRectangleItGrowsLeast) {
    ChangedAreas changed;
    std::vector<SDL_Rect> added;
    // A grid of sparkles, each far from the others: more of them than the list holds.
    for (int i = 0; i < 5 * ChangedAreas::kMaxAreas; ++i) {
        // Eight boxes to a row, 100 pixels from start to start, leave 92 empty pixels between
        // neighbours.
        added.push_back({(i % 8) * 100, (i / 8) * 100, 8, 8});
        changed.add(added.back());
    }
    expectCoversAndApart(added, changed);
    SDL_Rect all = changed.bounds();
    int64_t covered = 0;
    for (const SDL_Rect& area : changed.areas())
        covered += static_cast<int64_t>(area.w) * area.h;
    // The areas do not overlap, so their sum is the true covered surface. It would equal the
    // bounds if everything had been merged into one rectangle.
    EXPECT_LT(covered, static_cast<int64_t>(all.w) * all.h) << "fell back to one rectangle round them all";
    // The last one to come lands beside the first: it joins it rather than one far off.
    ChangedAreas full;
    for (int i = 0; i < ChangedAreas::kMaxAreas; ++i)
        full.add({i * 100, 0, 8, 8});
    // Joining the first box makes 8 by 68, which adds 480 pixels to its 64. Joining the one at x =
    // 100 would make 108 by 68 and add 7280, so the first must be chosen.
    full.add({0, 60, 8, 8});
    const SDL_Rect& first = full.areas().front();
    EXPECT_EQ(full.areas().size(), static_cast<size_t>(ChangedAreas::kMaxAreas));
    EXPECT_EQ(first.x, 0);
    EXPECT_EQ(first.w, 8);
    EXPECT_EQ(first.h, 68);
}

TEST(ChangedAreas, ClippedToTheDesignAreaDropsWhatLiesOutside) {
    ChangedAreas changed;
    changed.add({-20, -20, 30, 30});
    changed.add({300, 300, 10, 10});
    changed.add({900, 10, 10, 10});
    // The first box runs from -20 to 10 and keeps only its 10 by 10 corner, the second is
    // untouched, and the third starts beyond x = 768 and goes. The bounds then reach from 0 to 300
    // + 10 = 310.
    changed.clipTo({0, 0, 768, 1024});
    ASSERT_EQ(changed.areas().size(), 2u);
    EXPECT_TRUE(inside({0, 0, 10, 10}, changed.areas()));
    EXPECT_TRUE(inside({300, 300, 10, 10}, changed.areas()));
    SDL_Rect bounds = changed.bounds();
    SDL_Rect expected{0, 0, 310, 310};
    EXPECT_TRUE(SDL_RectEquals(&bounds, &expected));
}

} // namespace
} // namespace eng
