/*
 * Draws filled rectangles, pictures and triangles into 32-bit pixels in memory, through pixman.
 * run() hands a drawing callback to one lane, or cuts a banded job into strips that the calling
 * thread and one worker thread take in turn, so the callback then runs once per strip, at times on
 * both threads at once. A lane needs begin() before its draw calls, which sets the destination and
 * the clip. Each lane owns its pixman images, its mask and its one-pixel colours; both lanes share
 * the destination, the placed copies and the job fields, the last of these guarded by the mutex.
 * endFrame() advances the frame count by which cached images and copies age.
 */
#include "engine/render/PixmanCanvas.h"

#include "engine/render/NearestOver.h"

#include <pixman.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace eng {

namespace {
// Images not drawn for this many frames are let go (their pixels may be gone by then).
constexpr uint64_t kUnusedFrames = 120;
// Frames from one sweep to the next. With the age above, an image goes 121 to 136 frames after its
// last use: last used in frame 10, it needs a frame above 130 that 16 divides, so it goes in frame
// 144.
constexpr uint64_t kSweepEvery = 16;

pixman_format_code_t code(uint32_t format) {
    return static_cast<pixman_format_code_t>(format);
}
// True when red sits in bits 16 to 23 of the pixel word and blue in bits 0 to 7; the canvas's
// other two formats have them swapped.
bool redHigh(uint32_t format) {
    return format == PIXMAN_a8r8g8b8 || format == PIXMAN_x8r8g8b8;
}
bool hasAlpha(uint32_t format) {
    return format == PIXMAN_a8r8g8b8 || format == PIXMAN_a8b8g8r8;
}
// Names the unused top byte of an x8 format as alpha. No pixel is changed, so what that byte holds
// stays undefined.
uint32_t withAlpha(uint32_t format) {
    if (format == PIXMAN_x8r8g8b8)
        return PIXMAN_a8r8g8b8;
    return format == PIXMAN_x8b8g8r8 ? static_cast<uint32_t>(PIXMAN_a8b8g8r8) : format;
}
// Nothing is masked, so each channel must be 0 to 255 or it spills into its neighbour. With r 1, g
// 2, b 3, a 255 the word is 0xFF010203 when rFirst, else 0xFF030201.
uint32_t pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a, bool rFirst) {
    return a << 24 | (rFirst ? r : b) << 16 | g << 8 | (rFirst ? b : r);
}
// value × alpha / 255, rounded to the nearest: 200 at 128 gives 25727 / 255 = 100. Alpha 255 gives
// the value back unchanged.
uint32_t times(uint32_t value, uint32_t alpha) {
    return (value * alpha + 127) / 255;
}
// Replace becomes SRC only when the caller says the source fills the box at full strength. Through
// a mask or an opacity, SRC would wipe out what lies under the uncovered share, so OVER is taken
// instead.
pixman_op_t opOf(CanvasBlend blend, bool replace) {
    if (blend == CanvasBlend::Add)
        return PIXMAN_OP_ADD;
    return blend == CanvasBlend::Replace && replace ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
}
bool whole(float v) {
    return std::fabs(v - std::round(v)) < 1e-3f;
}
// The first pixel whose centre is at or right of `edge`.
int firstCentre(float edge) {
    // Pixel n has its centre at n + 0.5: edges 2.4 and 2.5 both give 2, and 2.6 gives 3. Used for
    // the near edge and, exclusively, for the far one, it makes shapes that share an edge meet
    // without a gap or an overlap.
    return static_cast<int>(std::ceil(edge - 0.5f));
}
// The affine map from destination pixels to the picture's pixels that takes the points p0, p1, p2
// to s0, s1, s2; false when the points make no area.
bool mapping(SDL_FPoint p0, SDL_FPoint p1, SDL_FPoint p2, SDL_FPoint s0, SDL_FPoint s1, SDL_FPoint s2,
             pixman_transform_t& out) {
    double px1 = p1.x - p0.x, py1 = p1.y - p0.y, px2 = p2.x - p0.x, py2 = p2.y - p0.y;
    double det = px1 * py2 - px2 * py1;
    if (std::fabs(det) < 1e-9)
        return false;
    // Inverse of the destination's edges, times the picture's edges.
    double i00 = py2 / det, i01 = -px2 / det, i10 = -py1 / det, i11 = px1 / det;
    double sx1 = s1.x - s0.x, sy1 = s1.y - s0.y, sx2 = s2.x - s0.x, sy2 = s2.y - s0.y;
    // Ten picture pixels drawn 20 wide from x = 100: n00 is 10 / 20 = 0.5 and tx is 0 − 0.5 × 100
    // = −50, so destination x 110 reads picture x 5.
    double n00 = sx1 * i00 + sx2 * i10, n01 = sx1 * i01 + sx2 * i11;
    double n10 = sy1 * i00 + sy2 * i10, n11 = sy1 * i01 + sy2 * i11;
    double tx = s0.x - n00 * p0.x - n01 * p0.y, ty = s0.y - n10 * p0.x - n11 * p0.y;
    // The negated comparison also refuses a NaN, which compares false with everything. Pixman's
    // 16.16 fixed point ends just below 32768.
    for (double v : {n00, n01, n10, n11, tx, ty})
        if (!(std::fabs(v) < 32000))
            return false; // beyond pixman's fixed point: a picture squeezed to nothing
    out = {{{pixman_double_to_fixed(n00), pixman_double_to_fixed(n01), pixman_double_to_fixed(tx)},
            {pixman_double_to_fixed(n10), pixman_double_to_fixed(n11), pixman_double_to_fixed(ty)},
            {0, 0, pixman_fixed_1}}};
    return true;
}
pixman_point_fixed_t fixedPoint(SDL_FPoint p) {
    return {pixman_double_to_fixed(p.x), pixman_double_to_fixed(p.y)};
}
bool sameColour(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
} // namespace

// ---- a lane ----------------------------------------------------------------------------------------

size_t CanvasLane::KeyHash::operator()(const Key& k) const {
    // Multiplying after each xor makes the order of the fields count, so swapped x and y hash
    // apart.
    size_t h = std::hash<const void*>()(k.bits);
    for (int v :
         {k.x, k.y, k.width, k.height, k.stride, static_cast<int>(k.format), static_cast<int>(k.sampling)})
        h = (h ^ static_cast<size_t>(v)) * 1099511628211ull;
    return h;
}

// Three one-pixel images, repeated without end, serve as colour, opacity and tint. They read the
// lane's own members, so writing colourPixel_ changes what the next composite paints, and a lane
// must stay at one address for as long as it lives.
CanvasLane::CanvasLane(PlacedCopies* copies) : copies_(copies) {
    colour_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1, 1, &colourPixel_, 4);
    alpha_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1, 1, &alphaPixel_, 4);
    tint_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1, 1, &tintPixel_, 4);
    for (pixman_image_t* image : {colour_, alpha_, tint_})
        pixman_image_set_repeat(image, PIXMAN_REPEAT_NORMAL);
    // Lets each channel of the tint scale the same channel of the picture; otherwise only the
    // tint's alpha would count as a mask.
    pixman_image_set_component_alpha(tint_, 1);
}

CanvasLane::~CanvasLane() {
    // destination_ is one of these images too, so it is not released again below.
    for (auto& [key, held] : images_)
        pixman_image_unref(held.image);
    for (pixman_image_t* image : {colour_, alpha_, tint_, mask_})
        if (image)
            pixman_image_unref(image);
}

// Finds or makes the pixman image for one part of a picture. It reads the picture's own memory and
// copies nothing, so those pixels must be there whenever it is drawn. The lane keeps the
// reference; callers must not release it. Sampling is part of the key because filter, repeat and
// component alpha are settings of the image itself.
pixman_image_t* CanvasLane::imageOf(const CanvasPicture& picture, const SDL_Rect& part, Sampling sampling) {
    Key key{picture.bits, part.x, part.y, part.w, part.h, picture.stride, picture.format, sampling};
    auto found = images_.find(key);
    if (found != images_.end()) {
        found->second.lastFrame = frame_;
        return found->second.image;
    }
    // The stride is in bytes and the pointer steps in pixels, hence the division by 4.
    uint32_t* first = picture.bits + static_cast<size_t>(part.y) * static_cast<size_t>(picture.stride / 4) +
                      static_cast<size_t>(part.x);
    pixman_image_t* image =
        pixman_image_create_bits(code(picture.format), part.w, part.h, first, picture.stride);
    // A failure is not cached, so the next call tries again.
    if (!image)
        return nullptr;
    bool filtered = sampling == Sampling::Filtered;
    if (sampling == Sampling::Coverage)
        pixman_image_set_component_alpha(image, 1);
    pixman_image_set_filter(image, filtered ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
    // Smooth sampling at the border reaches half a pixel outside. Padding repeats the part's own
    // edge there; without it the border would blend with transparent pixels and fade.
    if (filtered)
        pixman_image_set_repeat(image, PIXMAN_REPEAT_PAD);
    images_.emplace(key, Held{image, frame_});
    return image;
}

void CanvasLane::prune(uint64_t frame) {
    // Set even when no sweep follows: imageOf() stamps the images it hands out with this frame.
    frame_ = frame;
    if (frame % kSweepEvery != 0) // a lane holds hundreds of images: looking them over costs
        return;
    // The current destination stays whatever its age, because destination_ points at it and would
    // dangle.
    for (auto it = images_.begin(); it != images_.end();)
        if (it->second.lastFrame + kUnusedFrames < frame && it->second.image != destination_) {
            pixman_image_unref(it->second.image);
            it = images_.erase(it);
        } else {
            ++it;
        }
}

// Draw calls rely on what is set here: the destination's image, the clip cut to its bounds, and
// the pixman clip region. With `parts`, drawing is also limited to those rectangles; the lane
// keeps the pointer, so the list must outlive the drawing and any narrow().
void CanvasLane::begin(const CanvasPicture& destination, const SDL_Rect& clip,
                       const std::vector<SDL_Rect>* parts) {
    destinationPicture_ = destination;
    parts_ = parts;
    // Drawn into as if it had alpha: no operator the canvas uses reads the destination's alpha, and
    // pixman has more of its fast paths for pixels with alpha.
    CanvasPicture drawn = destination;
    drawn.format = withAlpha(destination.format);
    destination_ = imageOf(drawn, {0, 0, destination.width, destination.height}, Sampling::Copy);
    SDL_Rect bounds{0, 0, destination.width, destination.height};
    // An empty clip makes clipBox() refuse every shape.
    if (!SDL_IntersectRect(&clip, &bounds, &clip_))
        clip_ = {0, 0, 0, 0};
    if (!destination_)
        return;
    pixman_region32_t region;
    if (parts) {
        // From position and size to corners, the far ones exclusive: 10, 20, 30 wide, 40 high
        // becomes 10, 20, 40, 60. When no part meets the clip the region is empty and pixman draws
        // nothing.
        partBoxes_.clear();
        for (const SDL_Rect& part : *parts) {
            SDL_Rect inside;
            if (SDL_IntersectRect(&part, &clip_, &inside))
                partBoxes_.push_back({inside.x, inside.y, inside.x + inside.w, inside.y + inside.h});
        }
        pixman_region32_init_rects(&region, partBoxes_.data(), static_cast<int>(partBoxes_.size()));
    } else {
        pixman_region32_init_rect(&region, clip_.x, clip_.y, static_cast<unsigned>(clip_.w),
                                  static_cast<unsigned>(clip_.h));
    }
    // Pixman copies the region, so ours is released at once. The clip stays on the cached image
    // until the next begin() replaces it.
    pixman_image_set_clip_region32(destination_, &region);
    pixman_region32_fini(&region);
}

// Begins again with the clip cut to `area`, keeping destination and parts. The clip can only
// shrink this way; an area outside it leaves nothing to draw on.
void CanvasLane::narrow(const SDL_Rect& area) {
    SDL_Rect inside{0, 0, 0, 0};
    SDL_IntersectRect(&clip_, &area, &inside);
    begin(destinationPicture_, inside, parts_);
}

// The pixels whose centres lie within the bounds, cut to the clip: x from 10.2 to 12.7 gives
// pixels 10, 11 and 12. It is also false without a destination, so callers that get a box need not
// test for one. On false `box` is left as it was.
bool CanvasLane::clipBox(float minX, float minY, float maxX, float maxY, SDL_Rect& box) const {
    int x0 = std::max(firstCentre(minX), clip_.x), y0 = std::max(firstCentre(minY), clip_.y);
    int x1 = std::min(firstCentre(maxX), clip_.x + clip_.w),
        y1 = std::min(firstCentre(maxY), clip_.y + clip_.h);
    if (!destination_ || x1 <= x0 || y1 <= y0)
        return false;
    box = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

// Pixman expects colours already multiplied by their alpha: red 255 at alpha 128 becomes
// 0x80800000. Every call rewrites the same pixel, so composite with the result before asking for
// another colour.
pixman_image_t* CanvasLane::solid(SDL_Color c) {
    colourPixel_ = pack(times(c.r, c.a), times(c.g, c.a), times(c.b, c.a), c.a, true);
    return colour_;
}

void CanvasLane::fill(const SDL_FRect& rect, SDL_Color colour, CanvasBlend blend) {
    SDL_Rect box;
    if (!clipBox(rect.x, rect.y, rect.x + rect.w, rect.y + rect.h, box))
        return;
    // Replace writes the colour as it is, so a transparent one clears the box.
    pixman_image_composite32(opOf(blend, true), solid(colour), nullptr, destination_, 0, 0, 0, 0, box.x,
                             box.y, box.w, box.h);
}

void CanvasLane::copy(const CanvasPicture& source, const SDL_FRect& rect, CanvasBlend blend) {
    SDL_Rect box;
    if (!source.valid() || !clipBox(rect.x, rect.y, rect.x + rect.w, rect.y + rect.h, box))
        return;
    pixman_image_t* image = imageOf(source, {0, 0, source.width, source.height}, Sampling::Copy);
    if (!image)
        return;
    // The source starts as far in as the clip cut the rectangle: placed at x 10.3, its first pixel
    // is 10, and a box starting at 50 reads from column 40. This is what makes neighbouring bands
    // join up.
    pixman_image_composite32(opOf(blend, true), image, nullptr, destination_, box.x - firstCentre(rect.x),
                             box.y - firstCentre(rect.y), 0, 0, box.x, box.y, box.w, box.h);
}

// Composites `source` into the box, its pixel srcX, srcY landing on the box's corner, with the
// vertex colour c as tint and opacity. `exactCopy` says that the source fills the box, so Replace
// may overwrite. `whiteSource` says that every channel equals the alpha. The cheapest way that
// suits the colour is taken.
void CanvasLane::compose(pixman_image_t* source, int srcX, int srcY, CanvasBlend blend, SDL_Color c,
                         const SDL_Rect& box, bool exactCopy, bool whiteSource) {
    bool white = c.r == 255 && c.g == 255 && c.b == 255;
    if (white && c.a == 255) {
        pixman_image_composite32(opOf(blend, exactCopy), source, nullptr, destination_, srcX, srcY, 0, 0,
                                 box.x, box.y, box.w, box.h);
        return;
    }
    // The opacity in all four bytes: 128 gives 0x80808080.
    alphaPixel_ = c.a * 0x01010101u;
    if (white) {
        pixman_image_composite32(opOf(blend, false), source, alpha_, destination_, srcX, srcY, 0, 0, box.x,
                                 box.y, box.w, box.h);
        return;
    }
    // A tint: what is below is darkened by the picture's opacity, then the tinted picture is added. A
    // white picture tinted is the colour at the picture's opacity: one composite does both.
    if (whiteSource) {
        // The picture is now the mask, so its offset moves to the mask's place. solid() rewrites
        // colour_, so colour_ must not itself be the source here.
        pixman_image_composite32(opOf(blend, false), solid(c), source, destination_, 0, 0, srcX, srcY, box.x,
                                 box.y, box.w, box.h);
        return;
    }
    // A single OVER with the tint as mask would darken each channel by its own tint: under pure
    // red, the green below would stay. Darkening by opacity alone, before adding, avoids that. Add
    // leaves what is below untouched and skips this step.
    if (blend != CanvasBlend::Add)
        pixman_image_composite32(PIXMAN_OP_OUT_REVERSE, source, alpha_, destination_, srcX, srcY, 0, 0, box.x,
                                 box.y, box.w, box.h);
    tintPixel_ = pack(times(c.r, c.a), times(c.g, c.a), times(c.b, c.a), c.a, true);
    pixman_image_composite32(PIXMAN_OP_ADD, source, tint_, destination_, srcX, srcY, 0, 0, box.x, box.y,
                             box.w, box.h);
}

// Draws the parallelogram with corner a and its neighbours b and d; the fourth corner follows from
// them, and a's colour holds for all of it. From cheapest to dearest: a plain fill, a copy on
// whole pixels, an upright stretch with smoothing, and a turned picture with the nearest pixel.
void CanvasLane::drawQuad(const CanvasPicture* source, CanvasBlend blend, const SDL_Vertex& a,
                          const SDL_Vertex& b, const SDL_Vertex& d) {
    SDL_FPoint pa = a.position, pb = b.position, pd = d.position;
    SDL_FPoint pc{pb.x + pd.x - pa.x, pb.y + pd.y - pa.y};
    float minX = std::min({pa.x, pb.x, pc.x, pd.x}), maxX = std::max({pa.x, pb.x, pc.x, pd.x});
    float minY = std::min({pa.y, pb.y, pc.y, pd.y}), maxY = std::max({pa.y, pb.y, pc.y, pd.y});
    SDL_Rect box;
    if (!clipBox(minX, minY, maxX, maxY, box))
        return;
    // Either pair of edges may be the level one, so a quarter turn still counts as a plain
    // rectangle for a fill.
    bool upright = (pa.y == pb.y && pa.x == pd.x) || (pa.x == pb.x && pa.y == pd.y);
    if (!source) {
        if (upright) {
            // solid() has already applied the opacity; passing the colour again would apply it
            // twice.
            compose(solid(a.color), 0, 0, blend, {255, 255, 255, 255}, box, true);
            return;
        }
        SDL_Vertex c = b;
        c.position = pc;
        drawTriangle(nullptr, blend, a, b, c);
        drawTriangle(nullptr, blend, a, c, d);
        return;
    }
    auto texel = [&](const SDL_Vertex& v) {
        return SDL_FPoint{v.tex_coord.x * static_cast<float>(source->width),
                          v.tex_coord.y * static_cast<float>(source->height)};
    };
    SDL_FPoint sa = texel(a), sb = texel(b), sd = texel(d);
    SDL_FPoint sc{sb.x + sd.x - sa.x, sb.y + sd.y - sa.y};
    // The part of the picture the quad shows: nothing beyond it may be sampled at the edges.
    int x0 = std::clamp(static_cast<int>(std::lround(std::min({sa.x, sb.x, sc.x, sd.x}))), 0, source->width);
    int x1 = std::clamp(static_cast<int>(std::lround(std::max({sa.x, sb.x, sc.x, sd.x}))), 0, source->width);
    int y0 = std::clamp(static_cast<int>(std::lround(std::min({sa.y, sb.y, sc.y, sd.y}))), 0, source->height);
    int y1 = std::clamp(static_cast<int>(std::lround(std::max({sa.y, sb.y, sc.y, sd.y}))), 0, source->height);
    if (x1 <= x0 || y1 <= y0)
        return;
    // Both corners must be whole and the sizes equal, signs included. Ten pixels showing ten
    // picture pixels pass; mirrored, 10 is compared with −10 and fails.
    bool copied = pa.y == pb.y && pa.x == pd.x && whole(pa.x) && whole(pa.y) && whole(sa.x) && whole(sa.y) &&
                  std::fabs((pb.x - pa.x) - (sb.x - sa.x)) < 1e-3f &&
                  std::fabs((pd.y - pa.y) - (sd.y - sa.y)) < 1e-3f && sb.y == sa.y && sd.x == sa.x;
    // A white picture tinted is the tint through the picture as a mask. Its pixels have every channel
    // at their opacity, so read as a mask per channel it covers alike, where pixman has a fast path.
    bool tintedWhite = source->white && !(a.color.r == 255 && a.color.g == 255 && a.color.b == 255);
    Sampling copying = tintedWhite ? Sampling::Coverage : Sampling::Copy;
    if (copied) { // an unscaled, unturned copy on whole pixels
        pixman_image_t* image = imageOf(*source, {x0, y0, x1 - x0, y1 - y0}, copying);
        // no
        if (image)
            compose(image, box.x - static_cast<int>(std::lround(pa.x)),
                    box.y - static_cast<int>(std::lround(pa.y)), blend, a.color, box, true, source->white);
        return;
    }
    bool unturned = pa.y == pb.y && pa.x == pd.x;
    SDL_Rect part{x0, y0, x1 - x0, y1 - y0};
    Sampling sampling = unturned ? Sampling::Filtered : Sampling::Nearest;
    pixman_image_t* image = imageOf(*source, part, sampling);
    // The whole of what the quad covers in the destination, whichever part of it this lane draws.
    SDL_Rect placed =
        inDestination(firstCentre(minX), firstCentre(minY), firstCentre(maxX), firstCentre(maxY));
    pixman_transform_t transform;
    // The image begins at the part's corner, so the transform must count from there: with x0 at
    // 64, picture x 70 becomes 6.
    auto local = [&](SDL_FPoint s) {
        return SDL_FPoint{s.x - static_cast<float>(x0), s.y - static_cast<float>(y0)};
    };
    if (unturned) { // SDL stretches an upright picture onto whole pixels: its corners are floored
        SDL_FPoint qa{std::floor(pa.x), std::floor(pa.y)}, qb{std::floor(pb.x), pa.y},
            qd{qa.x, std::floor(pd.y)};
        qb.y = qa.y;
        // A quad within one pixel column or row vanishes: 10.2 and 10.8 both floor to 10.
        if (qa.x == qb.x || qa.y == qd.y)
            return;
        // The box is made anew because flooring and the centre rule differ: from 10.6 to 20.6,
        // centres give pixels 11 to 20, while the floored corners give 10 to 19.
        int bx0 = std::max(static_cast<int>(std::min(qa.x, qb.x)), clip_.x);
        int bx1 = std::min(static_cast<int>(std::max(qa.x, qb.x)), clip_.x + clip_.w);
        int by0 = std::max(static_cast<int>(std::min(qa.y, qd.y)), clip_.y);
        int by1 = std::min(static_cast<int>(std::max(qa.y, qd.y)), clip_.y + clip_.h);
        if (bx1 <= bx0 || by1 <= by0)
            return;
        box = {bx0, by0, bx1 - bx0, by1 - by0};
        placed =
            inDestination(static_cast<int>(std::min(qa.x, qb.x)), static_cast<int>(std::min(qa.y, qd.y)),
                          static_cast<int>(std::max(qa.x, qb.x)), static_cast<int>(std::max(qa.y, qd.y)));
        pa = qa, pb = qb, pd = qd;
    }
    if (!image || !mapping(pa, pb, pd, local(sa), local(sb), local(sd), transform))
        return;
    // The image is cached and still carries the transform of its last draw, so it is set before
    // each use.
    pixman_image_set_transform(image, &transform);
    // Upright, the box is the picture's own: an opaque one replaces what is there.
    if (pixman_image_t* copy = placedCopy(*source, part, sampling, image, transform, placed, copying))
        compose(copy, box.x - placed.x, box.y - placed.y, blend, a.color, box, unturned, source->white);
    else if (unturned || !blendTurned(*source, part, transform, blend, a.color, box))
        compose(image, box.x, box.y, blend, a.color, box, unturned, source->white);
}

// Blends a turned picture straight into the destination's memory. It handles only plain OVER, with
// no tint or opacity and with the picture in the destination's channel order with alpha; otherwise
// it returns false, having drawn nothing, and the caller goes through pixman.
bool CanvasLane::blendTurned(const CanvasPicture& source, const SDL_Rect& part,
                             const pixman_transform_t& transform, CanvasBlend blend, SDL_Color colour,
                             const SDL_Rect& box) {
    bool plain = colour.r == 255 && colour.g == 255 && colour.b == 255 && colour.a == 255;
    if (blend != CanvasBlend::Over || !plain || source.format != withAlpha(destinationPicture_.format))
        return false;
    NearestOverJob job;
    job.source = source.bits + static_cast<size_t>(part.y) * static_cast<size_t>(source.stride / 4) +
                 static_cast<size_t>(part.x);
    job.sourceStride = source.stride / 4;
    job.sourceWidth = part.w, job.sourceHeight = part.h;
    // The third row is 0, 0, 1 for every transform mapping() makes, so two rows are enough.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            job.matrix[row][column] = transform.matrix[row][column];
    job.destination = destinationPicture_.bits;
    job.destinationStride = destinationPicture_.stride / 4;
    // Writing to memory passes by pixman's clip region. The box already lies within the clip, so
    // only the parts remain to be applied by hand.
    if (!parts_) {
        nearestOver(job, box.x, box.y, box.x + box.w, box.y + box.h);
        return true;
    }
    // The boxes are drawn one by one and not merged, so the parts must not overlap: a pixel in two
    // of them would be blended twice.
    for (const pixman_box32_t& inside : partBoxes_)
        nearestOver(job, std::max(inside.x1, box.x), std::max(inside.y1, box.y),
                    std::min(inside.x2, box.x + box.w), std::min(inside.y2, box.y + box.h));
    return true;
}

// Cuts a box to the destination, so a placed copy is never larger than it. From −20 to 100 leaves
// 0 to 100; a box wholly outside gets a zero size, which placedCopy() refuses.
SDL_Rect CanvasLane::inDestination(int x0, int y0, int x1, int y1) const {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, destinationPicture_.width), y1 = std::min(y1, destinationPicture_.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Gives an image of the picture already sampled at its place and size, so that drawing it again is
// a plain unscaled copy. Its first pixel belongs at placed.x, placed.y, which callers subtract
// from their box. Null means there is no copy and the caller must sample the picture itself.
pixman_image_t* CanvasLane::placedCopy(const CanvasPicture& picture, const SDL_Rect& part, Sampling sampling,
                                       pixman_image_t* sampled, const pixman_transform_t& transform,
                                       const SDL_Rect& placed, Sampling copying) {
    if (!copies_ || placed.w <= 0 || placed.h <= 0)
        return nullptr;
    PlacedCopies::Placing placing;
    placing.bits = picture.bits;
    placing.version = picture.version;
    placing.format = picture.format;
    placing.stride = picture.stride;
    placing.partX = part.x, placing.partY = part.y, placing.partW = part.w, placing.partH = part.h;
    placing.sampling = static_cast<int>(sampling);
    placing.width = placed.w, placing.height = placed.h;
    // From the box's own pixels: a box moved by whole pixels samples the picture alike.
    for (int row = 0; row < 2; ++row) {
        const pixman_fixed_t* m = transform.matrix[row];
        placing.matrix[row * 3] = m[0];
        placing.matrix[row * 3 + 1] = m[1];
        // At scale 0.5, a box at x 100 with offset −50 and one at x 200 with offset −100 both come
        // to 0, so they share a copy. The sum needs 64 bits: a scale of 20 is 1310720 in fixed
        // point, and times 2000 it exceeds 32 bits.
        placing.matrix[row * 3 + 2] = int64_t{m[2]} + int64_t{m[0]} * placed.x + int64_t{m[1]} * placed.y;
    }
    PlacedCopies::Copy copy = copies_->find(placing, frame_, [&](uint32_t* pixels, int width, int height) {
        pixman_image_t* into =
            pixman_image_create_bits(code(picture.format), width, height, pixels, width * 4);
        if (!into)
            return;
        // The transform, which must already be set on `sampled`, takes destination coordinates:
        // reading starts at `placed` while writing starts at 0, 0. SRC overwrites whatever the new
        // pixels held.
        pixman_image_composite32(PIXMAN_OP_SRC, sampled, nullptr, into, placed.x, placed.y, 0, 0, 0, 0, width,
                                 height);
        pixman_image_unref(into);
    });
    if (!copy.bits)
        return nullptr;
    // The cast only satisfies pixman's signature: this image is read as a source or a mask and not
    // drawn into.
    CanvasPicture pixels{const_cast<uint32_t*>(copy.bits), copy.width, copy.height, copy.width * 4,
                         picture.format};
    return imageOf(pixels, {0, 0, copy.width, copy.height}, copying);
}

// Makes sure the coverage mask, one byte per pixel, is at least this large. It does not clear a
// mask it keeps; drawTriangle() clears the area it needs.
bool CanvasLane::prepareMask(int width, int height) {
    if (mask_ && maskWidth_ >= width && maskHeight_ >= height)
        return true;
    if (mask_)
        pixman_image_unref(mask_);
    // Each side only grows, so destinations of different shapes do not cause a new mask each time:
    // 800 × 600, then 600 × 900, ends at 800 × 900.
    maskWidth_ = std::max(width, maskWidth_), maskHeight_ = std::max(height, maskHeight_);
    // Pixman wants rows that are a multiple of 4 bytes: a width of 769 gives 772.
    int stride = (maskWidth_ + 3) / 4 * 4;
    maskBits_.assign(static_cast<size_t>(stride / 4) * static_cast<size_t>(maskHeight_), 0);
    mask_ = pixman_image_create_bits(PIXMAN_a8, maskWidth_, maskHeight_, maskBits_.data(), stride);
    return mask_ != nullptr;
}

// Rasterises the triangle's coverage into the mask, with soft edges, then composites the colour or
// picture through it. The colour is taken from corner a.
void CanvasLane::drawTriangle(const CanvasPicture* source, CanvasBlend blend, const SDL_Vertex& a,
                              const SDL_Vertex& b, const SDL_Vertex& c) {
    float minX = std::min({a.position.x, b.position.x, c.position.x});
    float maxX = std::max({a.position.x, b.position.x, c.position.x});
    float minY = std::min({a.position.y, b.position.y, c.position.y});
    float maxY = std::max({a.position.y, b.position.y, c.position.y});
    SDL_Rect box;
    if (!clipBox(minX, minY, maxX, maxY, box) ||
        !prepareMask(destinationPicture_.width, destinationPicture_.height))
        return;
    // The mask is cleared wherever the triangle could reach, so no coverage of an earlier one stays.
    SDL_Rect reach{std::max(0, static_cast<int>(std::floor(minX)) - 1),
                   std::max(0, static_cast<int>(std::floor(minY)) - 1), 0, 0};
    // Leaves a spare margin round the triangle, cut to the mask: x from 10.3 to 20.6 clears
    // columns 9 to 22.
    reach.w = std::min(maskWidth_, static_cast<int>(std::ceil(maxX)) + 2) - reach.x;
    reach.h = std::min(maskHeight_, static_cast<int>(std::ceil(maxY)) + 2) - reach.y;
    if (reach.w <= 0 || reach.h <= 0)
        return;
    // CLEAR ignores its source; colour_ is there only because pixman requires one.
    pixman_image_composite32(PIXMAN_OP_CLEAR, colour_, nullptr, mask_, 0, 0, 0, 0, reach.x, reach.y, reach.w,
                             reach.h);
    pixman_triangle_t triangle{fixedPoint(a.position), fixedPoint(b.position), fixedPoint(c.position)};
    pixman_add_triangles(mask_, 0, 0, 1, &triangle);
    SDL_Color colour = a.color;
    pixman_image_t* image = nullptr;
    if (source) {
        image = imageOf(*source, {0, 0, source->width, source->height}, Sampling::Nearest);
        auto texel = [&](const SDL_Vertex& v) {
            return SDL_FPoint{v.tex_coord.x * static_cast<float>(source->width),
                              v.tex_coord.y * static_cast<float>(source->height)};
        };
        pixman_transform_t transform;
        if (!image || !mapping(a.position, b.position, c.position, texel(a), texel(b), texel(c), transform))
            return;
        pixman_image_set_transform(image, &transform);
        // A composite takes one mask, and the coverage already fills that place. IN multiplies the
        // coverage by the opacity, so one mask carries both.
        if (colour.a < 255) { // the opacity goes into the coverage
            alphaPixel_ = colour.a * 0x01010101u;
            pixman_image_composite32(PIXMAN_OP_IN, alpha_, nullptr, mask_, 0, 0, 0, 0, box.x, box.y, box.w,
                                     box.h);
        }
    } else {
        image = solid(colour);
    }
    // Mask and transform both use destination coordinates, so all three offsets are the box's
    // corner. The solid colour repeats and is the same at any offset.
    pixman_image_composite32(opOf(blend, false), image, mask_, destination_, box.x, box.y, box.x, box.y,
                             box.x, box.y, box.w, box.h);
}

// Draws an indexed triangle list, joining pairs into quads where it can, since drawQuad() has
// quicker ways for them. A triangle with an index out of range is skipped, and one or two indices
// left at the end are ignored.
void CanvasLane::drawTriangles(const CanvasPicture* source, CanvasBlend blend, const SDL_Vertex* v,
                               int vertexCount, const int* indices, int indexCount) {
    if (!destination_ || clip_.w <= 0 || (source && !source->valid()))
        return;
    auto ok = [&](int i) { return indices[i] >= 0 && indices[i] < vertexCount; };
    constexpr float kNear = 0.01f;
    for (int i = 0; i + 2 < indexCount; i += 3) {
        if (!ok(i) || !ok(i + 1) || !ok(i + 2))
            continue;
        const SDL_Vertex &a = v[indices[i]], &b = v[indices[i + 1]], &c = v[indices[i + 2]];
        // Two triangles a b c, a c d that make a parallelogram in place and in the picture: one quad.
        if (i + 5 < indexCount && indices[i + 3] == indices[i] && indices[i + 4] == indices[i + 2] &&
            ok(i + 5)) {
            const SDL_Vertex& d = v[indices[i + 5]];
            // In a parallelogram the diagonals share a middle, so a + c equals b + d. For x of 0,
            // 10, 10, 0 in the order a, b, c, d the difference is 0 + 10 − 10 − 0 = 0.
            bool flat = std::fabs(a.position.x + c.position.x - b.position.x - d.position.x) < kNear &&
                        std::fabs(a.position.y + c.position.y - b.position.y - d.position.y) < kNear &&
                        std::fabs(a.tex_coord.x + c.tex_coord.x - b.tex_coord.x - d.tex_coord.x) < 1e-5f &&
                        std::fabs(a.tex_coord.y + c.tex_coord.y - b.tex_coord.y - d.tex_coord.y) < 1e-5f &&
                        sameColour(a.color, c.color);
            if (flat) {
                drawQuad(source, blend, a, b, d);
                // Together with the loop's own step this passes over both triangles.
                i += 3;
                continue;
            }
        }
        drawTriangle(source, blend, a, b, c);
    }
}

// ---- the canvas ------------------------------------------------------------------------------------

PixmanCanvas::PixmanCanvas(int lanes) {
    // There is a single worker, which always draws with lane 1, so more than two lanes would have
    // no thread.
    int count = std::clamp(lanes, 1, 2);
    for (int i = 0; i < count; ++i)
        lanes_.push_back(std::make_unique<CanvasLane>(&copies_));
    // Started after the lanes exist, since the worker uses one of them.
    if (count > 1)
        worker_ = std::thread([this] { work(); });
}

PixmanCanvas::~PixmanCanvas() {
    if (worker_.joinable()) {
        {
            // Set under the lock, so the worker cannot miss it between testing its condition and
            // falling asleep.
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        worker_.join();
    }
}

// Only formats of 32-bit words with 8-bit channels are matched, as all drawing here works on such
// words; anything else gives 0. SDL's RGB888 and BGR888 are 32-bit formats too, with an unused top
// byte.
uint32_t PixmanCanvas::formatOfSdl(uint32_t sdlFormat) {
    switch (sdlFormat) {
    case SDL_PIXELFORMAT_ARGB8888:
        return PIXMAN_a8r8g8b8;
    case SDL_PIXELFORMAT_RGB888:
        return PIXMAN_x8r8g8b8;
    case SDL_PIXELFORMAT_ABGR8888:
        return PIXMAN_a8b8g8r8;
    case SDL_PIXELFORMAT_BGR888:
        return PIXMAN_x8b8g8r8;
    default:
        return 0;
    }
}

// Pictures take the output's channel order, always with alpha, so blending needs no swap and
// blendTurned() can accept them.
uint32_t PixmanCanvas::pictureFormatFor(uint32_t outputFormat) {
    return redHigh(outputFormat) ? PIXMAN_a8r8g8b8 : PIXMAN_a8b8g8r8;
}

// Turns R, G, B, A bytes into words multiplied by alpha, as pixman expects. With red high, 200,
// 100, 0 at alpha 128 becomes 0x80643200. Input that is already multiplied is only rearranged.
void PixmanCanvas::packRow(const uint8_t* rgba, uint32_t* out, int width, uint32_t format,
                           bool premultiplied) {
    bool rFirst = redHigh(format);
    for (int x = 0; x < width; ++x, rgba += 4) {
        uint32_t a = rgba[3];
        out[x] = premultiplied ? pack(rgba[0], rgba[1], rgba[2], a, rFirst)
                               : pack(times(rgba[0], a), times(rgba[1], a), times(rgba[2], a), a, rFirst);
    }
}

// The colours stay multiplied by alpha; nothing is divided back. Formats without alpha give 255,
// since their top byte is undefined.
void PixmanCanvas::unpackRow(const uint32_t* in, uint8_t* rgba, int width, uint32_t format) {
    bool rFirst = redHigh(format), alpha = hasAlpha(format);
    for (int x = 0; x < width; ++x, rgba += 4) {
        uint32_t p = in[x];
        uint8_t high = static_cast<uint8_t>(p >> 16), low = static_cast<uint8_t>(p);
        rgba[0] = rFirst ? high : low;
        rgba[1] = static_cast<uint8_t>(p >> 8);
        rgba[2] = rFirst ? low : high;
        rgba[3] = alpha ? static_cast<uint8_t>(p >> 24) : 255;
    }
}

// Returns only when everything is drawn. A banded callback must issue the same drawing each time
// it is called and must bear running on two threads at once; the clip of the lane it is given
// keeps each call to its band.
void PixmanCanvas::run(const CanvasPicture& destination, const SDL_Rect& clip, bool banded,
                       const std::function<void(CanvasLane&)>& draw, const std::vector<SDL_Rect>* parts) {
    if (!destination.valid() || clip.w <= 0 || clip.h <= 0)
        return;
    if (!banded || lanes_.size() < 2 || clip.h <= kBandRows) {
        lanes_[0]->begin(destination, clip, parts);
        draw(*lanes_[0]);
        return;
    }
    {
        // The whole job is set under one lock together with its number, so the worker never wakes
        // to half of it. Keeping the address of `draw` works because run() does not return before
        // the last band is done.
        std::lock_guard<std::mutex> lock(mutex_);
        jobDestination_ = destination;
        jobClip_ = clip;
        jobParts_ = parts;
        jobDraw_ = &draw;
        dealBands();
        ++jobNumber_;
    }
    wake_.notify_one();
    runBands(0);
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return bandsDrawing_ == 0; }); // every band is taken: this lane took the last
    // A worker that wakes late finds no callback and leaves, instead of calling one that has gone.
    jobDraw_ = nullptr;
}

// True when `band` holds any of the job's parts (or the job has none: it draws everywhere).
bool PixmanCanvas::meetsParts(const SDL_Rect& band) const {
    if (!jobParts_)
        return true;
    for (const SDL_Rect& part : *jobParts_)
        if (SDL_HasIntersection(&part, &band))
            return true;
    return false;
}

// Bands of kBandRows rows counted from the top of the destination, those that meet the job's parts.
void PixmanCanvas::dealBands() {
    // Called with the mutex held. Were kBandRows 64, a clip from row 100 to 300 would give bands
    // 100–128, 128–192, 192–256 and 256–300: only the first and last may be short.
    jobBands_.clear();
    nextBand_ = 0;
    int bottom = jobClip_.y + jobClip_.h;
    for (int top = jobClip_.y; top < bottom; top = (top / kBandRows + 1) * kBandRows) {
        SDL_Rect band{jobClip_.x, top, jobClip_.w, std::min((top / kBandRows + 1) * kBandRows, bottom) - top};
        if (meetsParts(band))
            jobBands_.push_back(band);
    }
}

// The lane takes the next band until none is left: a lane that runs slower (another program shares
// its core, or its thread wakes late) draws fewer, and the frame waits for no more than the band it
// is drawing.
void PixmanCanvas::runBands(int lane) {
    CanvasLane& drawer = *lanes_[static_cast<size_t>(lane)];
    for (;;) {
        SDL_Rect band{};
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!jobDraw_ || nextBand_ >= jobBands_.size())
                return;
            // Taking a band and counting it happen under one lock, so the count cannot read zero
            // while a taken band is still undrawn.
            band = jobBands_[nextBand_++];
            ++bandsDrawing_;
        }
        // Read without the lock: the job's fields do not change until this band is counted as
        // done, because run() is waiting for it.
        drawer.begin(jobDestination_, band, jobParts_);
        (*jobDraw_)(drawer);
        bool last = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // True for one lane only, the one that finishes when no band is left or being drawn.
            // If that is the calling thread, nobody is waiting yet and run() finds its condition
            // already met.
            last = --bandsDrawing_ == 0 && nextBand_ >= jobBands_.size();
        }
        if (last)
            done_.notify_one();
    }
}

// Comparing job numbers keeps a stray wake from drawing a job again. A job slept through is no
// loss, as the calling thread takes every band the worker does not.
void PixmanCanvas::work() {
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this, seen] { return stopping_ || jobNumber_ != seen; });
            if (stopping_)
                return;
            seen = jobNumber_;
        }
        runBands(1);
    }
}

// Must not be called while run() is drawing: the worker's lane is pruned here on the calling
// thread, without a lock.
void PixmanCanvas::endFrame() {
    ++frame_;
    for (auto& lane : lanes_)
        lane->prune(frame_);
    copies_.prune(frame_);
}

// Drops only the placed copies made from these pixels. The lanes' images of them stay until they
// age out; releasing those does not touch the pixels.
void PixmanCanvas::forgetPicture(const uint32_t* bits) {
    copies_.forget(bits);
}

} // namespace eng
