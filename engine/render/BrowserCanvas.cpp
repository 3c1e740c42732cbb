// In the page, frames are drawn with WebGL, or with SDL's own software renderer where the browser has
// no WebGL: the processor's composition with pixman is left out of the program, which starts sooner
// for being smaller. This stands in for PixmanCanvas.cpp there. No window pixel format is composed
// here (formatOfSdl answers 0), so the renderer never makes a canvas and none of the drawing below is
// reached; it draws nothing.
#include "engine/render/PixmanCanvas.h"

#include <pixman.h> // its types only: the lanes' members are destroyed here

namespace eng {

size_t CanvasLane::KeyHash::operator()(const Key&) const {
    return 0;
}

CanvasLane::CanvasLane(PlacedCopies* copies) : copies_(copies) {}
CanvasLane::~CanvasLane() = default;

void CanvasLane::begin(const CanvasPicture& destination, const SDL_Rect& clip,
                       const std::vector<SDL_Rect>* parts) {
    destinationPicture_ = destination;
    clip_ = clip;
    parts_ = parts;
}

void CanvasLane::narrow(const SDL_Rect& area) {
    SDL_Rect narrowed{};
    if (!SDL_IntersectRect(&clip_, &area, &narrowed))
        narrowed = {clip_.x, clip_.y, 0, 0};
    clip_ = narrowed;
}

void CanvasLane::fill(const SDL_FRect&, SDL_Color, CanvasBlend) {}
void CanvasLane::copy(const CanvasPicture&, const SDL_FRect&, CanvasBlend) {}
void CanvasLane::drawTriangles(const CanvasPicture*, CanvasBlend, const SDL_Vertex*, int, const int*, int) {}
void CanvasLane::prune(uint64_t frame) {
    frame_ = frame;
}

PixmanCanvas::PixmanCanvas(int) {
    lanes_.push_back(std::make_unique<CanvasLane>());
}

PixmanCanvas::~PixmanCanvas() = default;

uint32_t PixmanCanvas::formatOfSdl(uint32_t) {
    return 0;
}

uint32_t PixmanCanvas::pictureFormatFor(uint32_t) {
    return 0;
}

void PixmanCanvas::packRow(const uint8_t*, uint32_t*, int, uint32_t, bool) {}
void PixmanCanvas::unpackRow(const uint32_t*, uint8_t*, int, uint32_t) {}

void PixmanCanvas::run(const CanvasPicture& destination, const SDL_Rect& clip, bool,
                       const std::function<void(CanvasLane&)>& draw, const std::vector<SDL_Rect>* parts) {
    if (!destination.valid() || clip.w <= 0 || clip.h <= 0)
        return;
    lanes_[0]->begin(destination, clip, parts);
    draw(*lanes_[0]);
}

void PixmanCanvas::forgetPicture(const uint32_t*) {}

void PixmanCanvas::endFrame() {
    lanes_[0]->prune(++frame_);
}

} // namespace eng
