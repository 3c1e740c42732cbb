#include "engine/render/NearestOver.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr uint32_t kRedBlue = 0x00ff00ff;

// Two channels (bits 0–7 and 16–23) times `alpha` / 255, rounded as pixman rounds.
uint32_t twoTimes(uint32_t x, uint32_t alpha) {
    uint32_t t = (x & kRedBlue) * alpha + 0x00800080;
    return ((t + ((t >> 8) & kRedBlue)) >> 8) & kRedBlue;
}
// Two channels added, each held at 255.
uint32_t twoPlus(uint32_t x, uint32_t y) {
    uint32_t t = x + y;
    t |= 0x10000100 - ((t >> 8) & kRedBlue);
    return t & kRedBlue;
}
uint32_t over(uint32_t source, uint32_t below) {
    uint32_t clear = 255 - (source >> 24);
    uint32_t low = twoPlus(twoTimes(below, clear), source & kRedBlue);
    uint32_t high = twoPlus(twoTimes(below >> 8, clear), (source >> 8) & kRedBlue);
    return low | high << 8;
}
// Where the centre of pixel `at` falls, in 16.16 fixed point, for the row through `m` at height `y`:
// rounded to the nearest 1/65536 as pixman takes a point through its transform.
int64_t centreOf(const int32_t* m, int64_t at, int64_t y) {
    int64_t v = int64_t{m[0]} * (at * 65536 + 32768) + int64_t{m[1]} * (y * 65536 + 32768) +
                int64_t{m[2]} * 65536 + 32768;
    return v >> 16;
}
// The pixels from x0 to x1 whose centres fall in `limit` pixels of the picture along one axis, where
// the centre of x0 is at `at` and each pixel steps `step` (16.16): a guess a little too wide, which
// the caller narrows to the exact pixels.
void spanInside(int64_t at, int32_t step, int limit, int x0, int& from, int& to) {
    double first = static_cast<double>(at - 1), last = static_cast<double>(int64_t{limit} * 65536 - 1);
    if (step == 0) {
        if (first < 0 || first > last)
            from = to;
        return;
    }
    double a = x0 - first / step, b = x0 + (last - first) / step;
    if (a > b)
        std::swap(a, b);
    from = std::max(from, static_cast<int>(std::max(std::floor(a) - 2, -1e9)));
    to = std::min(to, static_cast<int>(std::min(std::ceil(b) + 3, 1e9)));
}
} // namespace

void nearestOver(const NearestOverJob& job, int x0, int y0, int x1, int y1) {
    const int32_t ux = job.matrix[0][0], uy = job.matrix[1][0];
    const int64_t width = job.sourceWidth, height = job.sourceHeight;
    for (int y = y0; y < y1; ++y) {
        const int64_t sx0 = centreOf(job.matrix[0], x0, y), sy0 = centreOf(job.matrix[1], x0, y);
        // The pixel a centre falls in; one exactly on an edge belongs to the pixel before it.
        auto inside = [&](int x) {
            int64_t px = (sx0 + int64_t{ux} * (x - x0) - 1) >> 16,
                    py = (sy0 + int64_t{uy} * (x - x0) - 1) >> 16;
            return px >= 0 && py >= 0 && px < width && py < height;
        };
        int from = x0, to = x1;
        spanInside(sx0, ux, job.sourceWidth, x0, from, to);
        spanInside(sy0, uy, job.sourceHeight, x0, from, to);
        while (from < to && !inside(from))
            ++from;
        while (to > from && !inside(to - 1))
            --to;
        int64_t sx = sx0 + int64_t{ux} * (from - x0) - 1, sy = sy0 + int64_t{uy} * (from - x0) - 1;
        uint32_t* out = job.destination + static_cast<int64_t>(y) * job.destinationStride;
        for (int x = from; x < to; ++x, sx += ux, sy += uy) {
            uint32_t s = job.source[(sy >> 16) * job.sourceStride + (sx >> 16)];
            if (s >> 24 == 255)
                out[x] = s;
            else if (s != 0)
                out[x] = over(s, out[x]);
        }
    }
}

} // namespace eng
