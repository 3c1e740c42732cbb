#pragma once
// NearestOver: a turned picture blended over a destination, sampled nearest, in one pass.
//
// The general way through pixman fetches each row of the picture into a buffer, blends the buffer and
// writes it back; a picture turned a little (a swaying tree) spends most of a frame there. This does
// the same in one loop over the destination's pixels: each pixel's centre is taken through the
// transform to the picture, the pixel it falls in is read (none outside the picture), and blended over
// with pixman's own rounding. Pixels where the picture is clear are left as they are.
//
// Positions are kept in 64-bit fixed point from the pixel's own coordinates, never stepped from where
// a row was clipped: a picture drawn in bands or in parts lands on the same pixels as one drawn whole.
#include <cstdint>

namespace eng {

struct NearestOverJob {
    const uint32_t* source = nullptr; // premultiplied, alpha in the top byte
    int sourceStride = 0;             // in pixels
    int sourceWidth = 0, sourceHeight = 0;
    // From destination pixel centres to the picture's pixels, 16.16 fixed point: x' = m[0]·(x, y, 1).
    int32_t matrix[2][3] = {};
    uint32_t* destination = nullptr; // premultiplied, alpha in the top byte
    int destinationStride = 0;       // in pixels
};

// Blends the picture over the destination's pixels from x0, y0 to x1, y1 (not included).
void nearestOver(const NearestOverJob& job, int x0, int y0, int x1, int y1);

} // namespace eng
