#include "engine/render/SdlRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

namespace eng {

SDL_BlendMode toSdlBlend(BlendMode mode) {
    return mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

namespace {
SDL_Color toSdl(Color4B c) {
    return {c.r, c.g, c.b, c.a};
}
// SDL refuses a whole batch when one coordinate strays outside the texture, even by a rounding error.
SDL_FPoint clampUv(Vec2 uv) {
    return {std::clamp(uv.x, 0.0f, 1.0f), std::clamp(uv.y, 0.0f, 1.0f)};
}
// The texture coordinate of a pixel edge: edge / extent, raised by the last rounding error so that
// coordinate × extent is never below a whole edge. SDL's software back end truncates that product to
// find the source rectangle of a quad; one a hair short (7 / 654 × 654 is 6.9999995) makes the source a
// row taller than the quad, and the picture is resampled, slowly and a little blurred, instead of copied.
float edgeCoordinate(float edge, float extent) {
    float u = std::clamp(edge / extent, 0.0f, 1.0f);
    if (edge == std::floor(edge))
        while (u < 1 && static_cast<double>(u) * extent < edge)
            u = std::nextafter(u, 1.0f);
    return u;
}

constexpr uint64_t kHashStart = 1469598103934665603ull;
uint64_t hashBytes(uint64_t hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}
uint64_t hashTexture(Texture* texture, SDL_BlendMode blend) {
    uint32_t version = texture ? texture->contentVersion() : 0;
    uint64_t hash = hashBytes(kHashStart, &texture, sizeof texture);
    hash = hashBytes(hash, &version, sizeof version);
    return hashBytes(hash, &blend, sizeof blend);
}

// A picture baked with a tint is made once its tint has held for so many frames, and let go once it
// has not been drawn for so many; all baked copies together stay under a few megabytes.
constexpr int kBakeAfterFrames = 8;
constexpr uint64_t kBakeUnusedFrames = 120;
constexpr size_t kBakedBytesAtMost = 12u << 20;
constexpr int kBakeLargestSide = 1024;
} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, Size designSize)
    : renderer_(renderer), surface_(surface), design_(designSize), textureFormat_(SDL_PIXELFORMAT_RGBA32) {
    SDL_RendererInfo info{};
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0)
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (software_) { // textures in the layout of what SDL draws into: its copies are fastest so
        SDL_Window* window = SDL_RenderGetWindow(renderer_);
        Uint32 output = surface_ ? surface_->format->format
                        : window ? SDL_GetWindowPixelFormat(window)
                                 : static_cast<Uint32>(SDL_PIXELFORMAT_UNKNOWN);
        if (output == SDL_PIXELFORMAT_ARGB8888 || output == SDL_PIXELFORMAT_RGB888)
            textureFormat_ = SDL_PIXELFORMAT_ARGB8888;
        else if (output == SDL_PIXELFORMAT_ABGR8888 || output == SDL_PIXELFORMAT_BGR888)
            textureFormat_ = SDL_PIXELFORMAT_ABGR8888;
    }
    SDL_Point size = outputSize();
    area_ = {0, 0, static_cast<float>(size.x), static_cast<float>(size.y)};
    updateProjection();
    lists_.reserve(8);
    vertices_.reserve(4096);
    indices_.reserve(6144);
}

SdlRenderer::~SdlRenderer() {
    dropBakes(true);
    if (kept_)
        SDL_DestroyTexture(kept_);
    if (snapshot_)
        SDL_DestroyTexture(snapshot_);
    // SDL destroys the device textures with the renderer; the textures must not do it again.
    for (Texture* texture : textures_)
        texture->releaseDevice();
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (surface_)
        SDL_FreeSurface(surface_);
}

std::unique_ptr<SdlRenderer> SdlRenderer::createSoftware(int width, int height, Size designSize) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log::error("Renderer", "cannot create a ", width, "x", height, " drawing surface: ", SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        log::error("Renderer", "cannot create the software renderer: ", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::make_unique<SdlRenderer>(renderer, surface, designSize);
}

SDL_Window* SdlRenderer::window() const {
    if (window_)
        return window_;
    return renderer_ ? SDL_RenderGetWindow(renderer_) : nullptr;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createPixman(SDL_Window* window, Size designSize, int lanes) {
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface) {
        log::error("Renderer", "the window has no surface to draw into: ", SDL_GetError());
        return nullptr;
    }
    uint32_t format = PixmanCanvas::formatOfSdl(surface->format->format);
    if (!format) {
        log::warn("Renderer", "the window's pixels are ", SDL_GetPixelFormatName(surface->format->format),
                  ", which are not composed here");
        return nullptr;
    }
    auto renderer = std::make_unique<SdlRenderer>(nullptr, nullptr, designSize);
    renderer->canvas_ = std::make_unique<PixmanCanvas>(lanes);
    renderer->window_ = window;
    renderer->software_ = true;
    renderer->pictureFormat_ = PixmanCanvas::pictureFormatFor(format);
    renderer->refreshOutput();
    renderer->area_ = {0, 0, static_cast<float>(renderer->output_.width),
                       static_cast<float>(renderer->output_.height)};
    renderer->updateProjection();
    return renderer;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createPixmanInMemory(int width, int height, Size designSize,
                                                               int lanes) {
    if (width <= 0 || height <= 0)
        return nullptr;
    auto renderer = std::make_unique<SdlRenderer>(nullptr, nullptr, designSize);
    renderer->canvas_ = std::make_unique<PixmanCanvas>(lanes);
    renderer->software_ = true;
    renderer->memoryOutput_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0xff000000u);
    renderer->output_ = {renderer->memoryOutput_.data(), width, height, width * 4,
                         PixmanCanvas::formatOfSdl(SDL_PIXELFORMAT_ARGB8888)};
    renderer->pictureFormat_ = PixmanCanvas::pictureFormatFor(renderer->output_.format);
    renderer->area_ = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    renderer->updateProjection();
    return renderer;
}

// The window's surface is made again when the window changes size: the frame then starts anew.
void SdlRenderer::refreshOutput() {
    if (!window_)
        return;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    uint32_t format = surface ? PixmanCanvas::formatOfSdl(surface->format->format) : 0;
    if (surface == windowSurface_ && surface && output_.bits == surface->pixels &&
        output_.width == surface->w && output_.height == surface->h)
        return;
    windowSurface_ = surface;
    keptValid_ = false;
    lastFrameWhole_ = false;
    if (!surface || !format) {
        output_ = {};
        return;
    }
    output_ = {static_cast<uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch, format};
}

const CanvasPicture& SdlRenderer::destination() const {
    return targets_.empty() ? output_ : targets_.back().picture;
}

SDL_Point SdlRenderer::outputSize() const {
    SDL_Point size{0, 0};
    if (canvas_) {
        const_cast<SdlRenderer*>(this)->refreshOutput();
        return {output_.width, output_.height};
    }
    if (surface_)
        return {surface_->w, surface_->h};
    SDL_GetRendererOutputSize(renderer_, &size.x, &size.y);
    return size;
}

void SdlRenderer::setDesignSize(Size design) {
    if (design.width <= 0 || design.height <= 0)
        return;
    flush();
    design_ = design;
    lastFrameWhole_ = false;
    updateProjection();
}

void SdlRenderer::setOutputArea(const SDL_FRect& area) {
    flush();
    area_ = area;
    keptValid_ = false;
    lastFrameWhole_ = false;
    updateProjection();
}

void SdlRenderer::updateProjection() {
    if (!targets_.empty())
        return;
    projection_.scaleX = design_.width > 0 ? area_.w / design_.width : 1;
    projection_.scaleY = design_.height > 0 ? area_.h / design_.height : 1;
    projection_.offsetX = area_.x;
    projection_.offsetY = area_.y;
    projection_.height = design_.height;
}

// ---- frames ----------------------------------------------------------------------------------------

void SdlRenderer::setIncremental(bool on) {
    incremental_ = on;
    keptValid_ = false;
}

bool SdlRenderer::drawFrame(const Director& director) {
    drawCalls_ = 0;
    leftOut_ = 0;
    uploadedThisFrame_ = 0;
    uploadSeconds_ = 0;
    ++frameNumber_;
    if (!(director.getWinSize() == design_))
        setDesignSize(director.getWinSize());
    while (!targets_.empty())
        popTarget();
    flush();
    keepOutgoingSceneAsPicture(director);
    if (Services* engine = Services::current())
        engine->extension<Graphics>().textures().releasePicturesOfGoneScenes(director);
    // Build the frame: the draw list, its batches and a mark for every thing drawn.
    std::swap(marks_, lastMarks_);
    marks_.clear();
    recording_ = true;
    Scene* running = director.getRunningScene();
    if (director.isInTransition())
        drawTransition(director.getTransition(), running);
    else if (running)
        drawTree(*running, AffineTransform::identity());
    closeBatch();
    recording_ = false;
    dropBakes(false);

    SDL_Point size = outputSize();
    SDL_Rect whole{0, 0, size.x, size.y};
    // An accelerated renderer keeps the frame in a texture of its own; without one, a frame in which
    // anything changed is drawn whole.
    bool throughTexture = incremental_ && !software_ && prepareKeptTexture(size);
    bool keep = incremental_ && keptValid_ && (software_ || throughTexture);
    if (incremental_ && !software_ && !throughTexture && keptValid_) {
        bool any = false;
        changedSinceLastFrame(any);
        if (!any) { // the shown frame stays as it is
            dropCommands();
            changed_ = {0, 0, 0, 0};
            changedRects_.clear();
            lastDrawnTick_ = director.getFrameCount();
            return false;
        }
    }
    SDL_Rect area{static_cast<int>(std::lround(area_.x)), static_cast<int>(std::lround(area_.y)),
                  static_cast<int>(std::lround(area_.w)), static_cast<int>(std::lround(area_.h))};
    SDL_Rect clip = whole;
    if (keep) {
        bool any = false;
        changedSinceLastFrame(any);
        changedAreas_.clipTo(area);
        if (!any || changedAreas_.empty()) {
            dropCommands();
            changed_ = {0, 0, 0, 0};
            changedRects_.clear();
            lastDrawnTick_ = director.getFrameCount();
            return false;
        }
        clip = changedAreas_.bounds();
        changedRects_ = changedAreas_.areas();
    } else {
        changedRects_.assign(1, whole);
    }
    keptValid_ = incremental_;
    changed_ = clip;
    if (canvas_) {
        bool letterboxed = area.x > 0 || area.y > 0 || area.w < size.x || area.h < size.y;
        job_ = {true, keep, letterboxed, !letterboxed && firstCovers(clip), area};
        composeAll(clip, true, keep ? &changedRects_ : nullptr);
        canvas_->endFrame();
        lastFrameWhole_ = leftOut_ == 0 && !brokeFrame_;
        lastDrawnTick_ = director.getFrameCount();
        if (brokeFrame_)
            keptValid_ = brokeFrame_ = false;
        return true;
    }
    frameTarget_ = throughTexture ? kept_ : nullptr;
    shownFromKept_ = throughTexture;
    if (throughTexture)
        SDL_SetRenderTarget(renderer_, kept_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    if (keep) { // each changed part is cleared and drawn again on its own
        for (const SDL_Rect& part : changedRects_) {
            SDL_RenderSetClipRect(renderer_, &part);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(renderer_, &part);
            for (const Command& c : commands_)
                execute(c);
        }
    } else {
        SDL_SetRenderDrawColor(renderer_, backdrop_.r, backdrop_.g, backdrop_.b, 255);
        SDL_RenderClear(renderer_);
        bool letterboxed = area.x > 0 || area.y > 0 || area.w < size.x || area.h < size.y;
        if (letterboxed) {
            SDL_RenderSetClipRect(renderer_, &area);
            if (!(backdrop_ == Color4B{0, 0, 0, 255})) { // the design area itself stays black under the scene
                SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                SDL_RenderFillRect(renderer_, &area);
            }
        }
    }
    if (keep)
        dropCommands();
    else
        executeAll();
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (throughTexture) { // the whole kept frame goes to the screen, whose last pixels are not kept
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderCopy(renderer_, kept_, nullptr, nullptr);
        frameTarget_ = nullptr;
    }
    lastFrameWhole_ = leftOut_ == 0 && !brokeFrame_;
    lastDrawnTick_ = director.getFrameCount();
    if (brokeFrame_) // part of it was drawn before the output was cleared: draw the next one whole
        keptValid_ = brokeFrame_ = false;
    return true;
}

// A transition shows its outgoing scene, which has left the stage and stands still, until half-way.
// Where the output still shows that scene's last frame, whole, a copy of that frame stands in for it,
// and the scene goes at once with its pictures: they are not held beside the incoming scene's, which
// are being decoded just then.
void SdlRenderer::keepOutgoingSceneAsPicture(const Director& director) {
    if (!director.isInTransition()) { // its room is kept for the next transition
        snapshotTaken_ = false;
        return;
    }
    Services* engine = Services::current();
    bool lastFrameShowsIt =
        director.getTransition().outgoing && lastDrawnTick_ + 1 == director.getFrameCount();
    if (!outgoingPictures_ || !software_ || !lastFrameWhole_ || !lastFrameShowsIt || !engine ||
        &engine->director() != &director)
        return;
    snapshotTaken_ = copyOutputToSnapshot();
    if (snapshotTaken_)
        engine->director().releaseTransitionOutgoing();
}

bool SdlRenderer::copyOutputToSnapshot() {
    SDL_Point size = outputSize();
    if (size.x <= 0 || size.y <= 0)
        return false;
    if (canvas_) {
        if (!output_.valid())
            return false;
        auto rowPixels = static_cast<size_t>(output_.width);
        snapshotPixels_.resize(rowPixels * static_cast<size_t>(output_.height));
        for (int y = 0; y < output_.height; ++y)
            std::copy_n(output_.bits + static_cast<size_t>(y) * static_cast<size_t>(output_.stride / 4),
                        rowPixels, snapshotPixels_.data() + rowPixels * static_cast<size_t>(y));
        snapshotPicture_ = {snapshotPixels_.data(), output_.width, output_.height, output_.width * 4,
                            output_.format};
        snapshotSize_ = size;
        ++snapshotVersion_;
        return true;
    }
    if (snapshot_ && (snapshotSize_.x != size.x || snapshotSize_.y != size.y)) {
        SDL_DestroyTexture(snapshot_);
        snapshot_ = nullptr;
    }
    // Read straight into the texture, which stays for the next transition: no frame-sized buffer is
    // made and zeroed as a scene fades out.
    if (!snapshot_)
        snapshot_ = SDL_CreateTexture(renderer_, textureFormat_, SDL_TEXTUREACCESS_STREAMING, size.x, size.y);
    if (!snapshot_)
        return false;
    snapshotSize_ = size;
    void* pixels = nullptr;
    int pitch = 0;
    bool read = SDL_LockTexture(snapshot_, nullptr, &pixels, &pitch) == 0;
    if (read) {
        read = SDL_RenderReadPixels(renderer_, nullptr, textureFormat_, pixels, pitch) == 0;
        SDL_UnlockTexture(snapshot_);
    }
    if (!read) {
        SDL_DestroyTexture(snapshot_);
        snapshot_ = nullptr;
        return false;
    }
    ++snapshotVersion_;
    return true;
}

// The kept frame over the whole output, bars and all, copied as it is.
void SdlRenderer::drawSnapshot() {
    closeBatch();
    SDL_FRect whole{0, 0, static_cast<float>(snapshotSize_.x), static_cast<float>(snapshotSize_.y)};
    commands_.push_back({snapshot_,
                         SDL_BLENDMODE_NONE,
                         0,
                         0,
                         0,
                         0,
                         true,
                         whole,
                         {255, 255, 255, 255},
                         canvas_ ? snapshotPicture_ : CanvasPicture{}});
    uint64_t hash = hashBytes(kHashStart, &snapshot_, sizeof snapshot_);
    mark(hashBytes(hash, &snapshotVersion_, sizeof snapshotVersion_), 0, 0, whole.w, whole.h, true);
}

// Where this frame differs from the last: the things drawn alike at the start and at the end of both
// frames are left as they are; everything between, as it was and as it is now, is redrawn. When both
// frames draw as many things, only those that changed in their place are: every other pixel is drawn
// by the same things in the same order in both.
SDL_Rect SdlRenderer::changedSinceLastFrame(bool& any) {
    size_t n = marks_.size(), m = lastMarks_.size();
    size_t head = 0;
    while (head < n && head < m && marks_[head].hash == lastMarks_[head].hash)
        ++head;
    size_t tail = 0;
    while (tail < n - head && tail < m - head && marks_[n - 1 - tail].hash == lastMarks_[m - 1 - tail].hash)
        ++tail;
    changedAreas_.clear();
    for (size_t i = head; i < n - tail; ++i)
        if (n != m) {
            changedAreas_.add(marks_[i].box);
        } else if (marks_[i].hash != lastMarks_[i].hash ||
                   !SDL_RectEquals(&marks_[i].box, &lastMarks_[i].box)) {
            changedAreas_.add(marks_[i].box);
            changedAreas_.add(lastMarks_[i].box);
        }
    for (size_t i = head; n != m && i < m - tail; ++i)
        changedAreas_.add(lastMarks_[i].box);
    // Whatever would be drawn differently clipped is redrawn whole: the part it meets grows to take it
    // in. An accelerated renderer clips every pixel where it would have drawn it anyway, and so does
    // pixman, whose pictures are placed by their transform whatever the clip.
    for (bool grew = software_ && !canvas_; grew;) {
        grew = false;
        for (const std::vector<Mark>* marks : {&marks_, &lastMarks_})
            for (const Mark& mark : *marks)
                for (size_t a = 0; !mark.exact && a < changedAreas_.areas().size(); ++a) {
                    SDL_Rect both{};
                    const SDL_Rect& area = changedAreas_.areas()[a];
                    if (!SDL_IntersectRect(&mark.box, &area, &both) || SDL_RectEquals(&both, &mark.box))
                        continue;
                    changedAreas_.grow(a, mark.box);
                    grew = true;
                    break;
                }
    }
    any = !changedAreas_.empty();
    return changedAreas_.bounds();
}

// The texture the frame is kept in, of the output's size; false when none can be made.
bool SdlRenderer::prepareKeptTexture(SDL_Point size) {
    if (kept_ && keptSize_.x == size.x && keptSize_.y == size.y)
        return true;
    if (kept_)
        SDL_DestroyTexture(kept_);
    kept_ = nullptr;
    keptValid_ = false;
    if (keptFailed_ || size.x <= 0 || size.y <= 0)
        return false;
    kept_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, size.x, size.y);
    if (!kept_) {
        keptFailed_ = true;
        log::warn("Renderer", "no texture to keep the frame in (", SDL_GetError(),
                  "); changed frames are drawn whole");
        return false;
    }
    SDL_SetTextureBlendMode(kept_, SDL_BLENDMODE_NONE);
    keptSize_ = size;
    return true;
}

void SdlRenderer::drawTransition(const TransitionState& transition, Scene* incoming) {
    double p = transition.progress();
    // The first half covers the outgoing scene, the second half uncovers the incoming one.
    Scene* shown = p < 0.5 ? transition.outgoing.get() : incoming;
    if (p < 0.5 && !shown && hasSnapshot())
        drawSnapshot();
    else if (shown)
        drawTree(*shown, AffineTransform::identity());
    float cover = static_cast<float>(p < 0.5 ? p * 2 : 2 - p * 2);
    if (transition.kind == TransitionKind::RoundFade) {
        float maxRadius = std::sqrt(design_.width * design_.width + design_.height * design_.height) / 2;
        drawRing(maxRadius * (1 - cover), {0, 0, 0, 255});
    } else {
        auto alpha = static_cast<uint8_t>(std::lround(std::clamp(cover, 0.0f, 1.0f) * 255));
        fillPlain(Rect(0, 0, design_.width, design_.height), {0, 0, 0, alpha});
    }
}

// Black outside a circle around the centre of the design area. Only the corners between the circle and
// the square around it are triangles; the rest of the screen is filled as plain rectangles, which
// costs little even for the software renderer.
void SdlRenderer::drawRing(float radius, Color4B color) {
    constexpr int kSegments = 64;
    if (radius <= 0.5f) {
        fillPlain(Rect(0, 0, design_.width, design_.height), color);
        return;
    }
    Vec2 centre{design_.width / 2, design_.height / 2};
    std::array<Vertex, kSegments * 2> ring;
    std::array<int, kSegments * 6> indices;
    for (int i = 0; i < kSegments; ++i) {
        float angle = static_cast<float>(i) * 2 * 3.14159265358979323846f / kSegments;
        Vec2 dir{std::cos(angle), std::sin(angle)};
        float toSquare = 1 / std::max(std::fabs(dir.x), std::fabs(dir.y));
        ring[2 * i] = {centre + dir * radius, {}, color};
        ring[2 * i + 1] = {centre + dir * (radius * toSquare), {}, color};
        int next = (i + 1) % kSegments;
        int* tri = &indices[6 * i];
        tri[0] = 2 * i, tri[1] = 2 * i + 1, tri[2] = 2 * next + 1;
        tri[3] = 2 * i, tri[4] = 2 * next + 1, tri[5] = 2 * next;
    }
    addTriangles(nullptr, BlendMode::Normal, ring.data(), static_cast<int>(ring.size()), indices.data(),
                 static_cast<int>(indices.size()));
    // Around the square: above, below, left and right of it, reaching a point into it so that no seam of
    // rounding shows between the rectangles and the triangles.
    float x0 = centre.x - radius + 1, x1 = centre.x + radius - 1, y0 = centre.y - radius + 1,
          y1 = centre.y + radius - 1;
    const float m = 4; // past the screen's edges, so no edge column or row is left uncovered
    const float w = design_.width, h = design_.height;
    fillPlain(Rect(-m, y1, w + 2 * m, h + m - y1), color);
    fillPlain(Rect(-m, -m, w + 2 * m, y0 + m), color);
    fillPlain(Rect(-m, y0 - 1, x0 + m, y1 - y0 + 2), color); // overlapping the rows above and below
    fillPlain(Rect(x1, y0 - 1, w + m - x1, y1 - y0 + 2), color);
}

// A plain rectangle in design points, drawn after what came before it.
void SdlRenderer::fillPlain(const Rect& box, Color4B color) {
    if (box.size.width <= 0 || box.size.height <= 0)
        return;
    closeBatch();
    SDL_FPoint a = project({box.minX(), box.maxY()});
    SDL_FPoint b = project({box.maxX(), box.minY()});
    SDL_FRect rect{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    commands_.push_back({nullptr,
                         color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND,
                         0,
                         0,
                         0,
                         0,
                         true,
                         rect,
                         toSdl(color),
                         {}});
    uint64_t hash = hashBytes(kHashStart, &rect, sizeof rect);
    mark(hashBytes(hash, &color, sizeof color), rect.x, rect.y, rect.x + rect.w, rect.y + rect.h, false);
    if (!recording_)
        flush();
}

// ---- the draw list ---------------------------------------------------------------------------------

void SdlRenderer::collect(Node& node, const AffineTransform& parent, uint8_t parentOpacity,
                          Color3B parentColor, bool cascadeOpacity, bool cascadeColor,
                          std::vector<DrawItem>& list) {
    if (!node.isVisible())
        return;
    AffineTransform world = parent * node.getNodeToParentTransform();
    uint8_t opacity = node.getOpacity();
    if (cascadeOpacity)
        opacity = static_cast<uint8_t>(opacity * parentOpacity / 255);
    Color3B color = node.getColor();
    if (cascadeColor)
        color = {static_cast<uint8_t>(color.r * parentColor.r / 255),
                 static_cast<uint8_t>(color.g * parentColor.g / 255),
                 static_cast<uint8_t>(color.b * parentColor.b / 255)};
    bool childOpacity = node.isCascadeOpacityEnabled(), childColor = node.isCascadeColorEnabled();
    const auto& children = node.getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        collect(*children[i], world, opacity, color, childOpacity, childColor, list);
    list.push_back(
        {&node, world, node.getGlobalZOrder(), static_cast<uint32_t>(list.size()), opacity, color});
    for (; i < children.size(); ++i)
        collect(*children[i], world, opacity, color, childOpacity, childColor, list);
}

void SdlRenderer::drawTree(Node& node, const AffineTransform& parent) {
    auto depth = static_cast<size_t>(depth_);
    if (lists_.size() <= depth)
        lists_.emplace_back().reserve(1024);
    lists_[depth].clear();
    Node* up = node.getParent();
    collect(node, parent, up ? up->getDisplayedOpacity() : 255,
            up ? up->getDisplayedColor() : Color3B::white(), up && up->isCascadeOpacityEnabled(),
            up && up->isCascadeColorEnabled(), lists_[depth]);
    std::vector<DrawItem>& list = lists_[depth];
    bool layered =
        std::any_of(list.begin(), list.end(), [](const DrawItem& item) { return item.globalZ != 0; });
    if (layered) // std::sort with the tree order as tie-break: stable, and no buffer to allocate
        std::sort(list.begin(), list.end(), [](const DrawItem& a, const DrawItem& b) {
            return a.globalZ < b.globalZ || (a.globalZ == b.globalZ && a.sequence < b.sequence);
        });
    ++depth_;
    // Indexing, not a reference: a nested visit() from a node's draw may grow lists_.
    for (size_t i = 0; i < lists_[depth].size(); ++i) {
        const DrawItem& item = lists_[depth][i];
        item.node->draw(*this, item.world, item.opacity, item.color);
    }
    --depth_;
}

void SdlRenderer::visit(Node& node, const AffineTransform& parent) {
    drawTree(node, parent);
}

// ---- geometry --------------------------------------------------------------------------------------

void SdlRenderer::beginBatch(SDL_Texture* texture, SDL_BlendMode blend, const CanvasPicture& picture) {
    if ((texture != batchTexture_ || blend != batchBlend_ || picture.bits != batchPicture_.bits) &&
        static_cast<int>(indices_.size()) > batchIndex_)
        closeBatch();
    batchTexture_ = texture;
    batchBlend_ = blend;
    batchPicture_ = picture;
}

// A picture still decoding, or one whose upload would take this frame over its budget, waits for a
// later frame (only where frames need not be complete).
bool SdlRenderer::leaveOut(Texture* texture) {
    if (!texture || waitForPictures_)
        return false;
    if (leavesOut(*texture))
        return true;
    if (texture->needsUpload(*this)) {
        size_t bytes =
            static_cast<size_t>(texture->getPixelsWide()) * static_cast<size_t>(texture->getPixelsHigh()) * 4;
        bool overBudget =
            uploadedThisFrame_ + bytes > uploadBudget_ || uploadSeconds_ > kUploadSecondsPerFrame;
        if (uploadedThisFrame_ > 0 && overBudget) {
            ++leftOut_;
            return true;
        }
        auto start = std::chrono::steady_clock::now();
        if (canvas_) // uploaded now, to time it
            texture->canvasPicture(*this);
        else
            texture->deviceTexture(*this);
        uploadSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        uploadedThisFrame_ += bytes;
    }
    return false;
}

bool SdlRenderer::leavesOut(Texture& texture) {
    if (waitForPictures_ || texture.isDecoded())
        return false;
    ++leftOut_;
    return true;
}

void SdlRenderer::mark(uint64_t hash, float minX, float minY, float maxX, float maxY, bool exact) {
    if (!recording_ || !targets_.empty())
        return;
    // A pixel of margin: filtering reaches a little past the geometry's edges.
    int x0 = static_cast<int>(std::floor(minX)) - 1, y0 = static_cast<int>(std::floor(minY)) - 1;
    int x1 = static_cast<int>(std::ceil(maxX)) + 1, y1 = static_cast<int>(std::ceil(maxY)) + 1;
    marks_.push_back({hash, {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)}, exact});
}

void SdlRenderer::markVertices(uint64_t hash, int firstVertex, const Rect* copiedRect) {
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (size_t i = static_cast<size_t>(firstVertex); i < vertices_.size(); ++i) {
        const SDL_FPoint& p = vertices_[i].position;
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    if (minX > maxX)
        return;
    size_t count = vertices_.size() - static_cast<size_t>(firstVertex);
    hash = hashBytes(hash, vertices_.data() + firstVertex, count * sizeof(SDL_Vertex));
    // SDL samples a scaled or turned picture from where the clip cuts it, so only a plain copy on whole
    // pixels looks the same clipped as whole.
    bool exact = false;
    if (copiedRect && count == 4) {
        const SDL_FPoint &a = vertices_[static_cast<size_t>(firstVertex)].position,
                         &c = vertices_[static_cast<size_t>(firstVertex) + 2].position;
        auto whole = [](float v) { return std::fabs(v - std::round(v)) < 1e-3f; };
        exact = whole(a.x) && whole(a.y) && std::fabs((c.x - a.x) - copiedRect->size.width) < 1e-3f &&
                std::fabs((c.y - a.y) - copiedRect->size.height) < 1e-3f && minX == a.x && minY == a.y;
    }
    mark(hash, minX, minY, maxX, maxY, exact);
}

void SdlRenderer::addTriangles(Texture* texture, BlendMode blend, const Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount) {
    if (!vertices || vertexCount <= 0 || leaveOut(texture))
        return;
    SDL_Texture* device = texture && !canvas_ ? texture->deviceTexture(*this) : nullptr;
    CanvasPicture picture = texture && canvas_ ? texture->canvasPicture(*this) : CanvasPicture{};
    if (texture && !device && !picture.valid())
        return;
    SDL_BlendMode sdlBlend = toSdlBlend(blend);
    // Opaque plain colour looks the same unblended, and SDL's software triangles are far cheaper so.
    if (!texture && blend == BlendMode::Normal && fastPaths_ &&
        std::all_of(vertices, vertices + vertexCount, [](const Vertex& v) { return v.color.a == 255; }))
        sdlBlend = SDL_BLENDMODE_NONE;
    beginBatch(device, sdlBlend, picture);
    int first = static_cast<int>(vertices_.size());
    int base = first - batchVertex_;
    for (int i = 0; i < vertexCount; ++i)
        vertices_.push_back(
            {project(vertices[i].position), toSdl(vertices[i].color), clampUv(vertices[i].uv)});
    size_t firstIndex = indices_.size();
    if (indices) {
        for (int i = 0; i < indexCount; ++i)
            if (indices[i] >= 0 && indices[i] < vertexCount)
                indices_.push_back(base + indices[i]);
            else
                indices_.push_back(
                    base); // a bad index collapses its triangle instead of reading out of range
    } else {
        for (int i = 0; i + 2 < vertexCount; i += 3)
            indices_.insert(indices_.end(), {base + i, base + i + 1, base + i + 2});
    }
    if (recording_ && targets_.empty()) {
        uint64_t hash = hashTexture(texture, sdlBlend);
        for (size_t i = firstIndex; i < indices_.size(); ++i) {
            int local = indices_[i] - base;
            hash = hashBytes(hash, &local, sizeof local);
        }
        markVertices(hash, first);
    }
}

void SdlRenderer::addQuad(Texture* texture, BlendMode blend, const Rect& textureRect, Size box,
                          const AffineTransform& world, Color4B color, bool flipX, bool flipY) {
    if (leaveOut(texture))
        return;
    SDL_Texture* device = texture && !canvas_ ? texture->deviceTexture(*this) : nullptr;
    CanvasPicture picture = texture && canvas_ ? texture->canvasPicture(*this) : CanvasPicture{};
    if (texture && !device && !picture.valid())
        return;
    SDL_BlendMode sdlBlend = toSdlBlend(blend);
    uint64_t hash = hashTexture(texture, sdlBlend);
    hash = hashBytes(hash, &color, sizeof color);
    if (fastPaths_ && texture && !canvas_) {
        bool white = color.r == 255 && color.g == 255 && color.b == 255;
        if (!(white && color.a == 255))
            if (SDL_Texture* baked = bakedFor(texture, device, color, sdlBlend)) {
                device = baked;
                color = {255, 255, 255, 255};
            }
    }
    if (fastPaths_ && texture && color.a == 255 && sdlBlend == SDL_BLENDMODE_BLEND && texture->isOpaque() &&
        color.r == 255 && color.g == 255 && color.b == 255)
        sdlBlend = SDL_BLENDMODE_NONE; // nothing below shows through
    float tw = texture ? static_cast<float>(texture->getPixelsWide()) : 1;
    float th = texture ? static_cast<float>(texture->getPixelsHigh()) : 1;
    // The part of the box the picture's visible pixels cover: wholly transparent margins cost the
    // software renderer as much as the rest and show nothing.
    Rect rect = textureRect;
    float left = 0, right = box.width, top = box.height, bottom = 0; // node space
    if (fastPaths_ && texture && textureRect.size.width > 0 && textureRect.size.height > 0) {
        const Rect& visible = texture->visibleBounds();
        float x0 = std::max(rect.minX(), visible.minX()), x1 = std::min(rect.maxX(), visible.maxX());
        float y0 = std::max(rect.minY(), visible.minY()), y1 = std::min(rect.maxY(), visible.maxY());
        if (x1 <= x0 || y1 <= y0)
            return; // nothing of it shows
        // Edges in node space as offsets times the box's scale, not as fractions of the box: a picture drawn
        // at its size then lands on whole pixels, where SDL copies it exactly (1 / 41 × 41 is not 1).
        float sx = box.width / rect.size.width, sy = box.height / rect.size.height;
        float dl = (x0 - rect.minX()) * sx, dr = (x1 - rect.minX()) * sx;
        float dt = (y0 - rect.minY()) * sy, db = (y1 - rect.minY()) * sy;
        left = flipX ? box.width - dl : dl, right = flipX ? box.width - dr : dr;
        top = flipY ? dt : box.height - dt, bottom = flipY ? db : box.height - db;
        if (flipX)
            std::swap(left, right);
        if (flipY)
            std::swap(top, bottom);
        rect = Rect(x0, y0, x1 - x0, y1 - y0);
    }
    beginBatch(device, sdlBlend, picture);
    float u0 = edgeCoordinate(rect.minX(), tw), u1 = edgeCoordinate(rect.maxX(), tw);
    float vTop = edgeCoordinate(rect.minY(), th), vBottom = edgeCoordinate(rect.maxY(), th);
    if (flipX)
        std::swap(u0, u1);
    if (flipY)
        std::swap(vTop, vBottom);
    SDL_Color c = toSdl(color);
    int first = static_cast<int>(vertices_.size());
    int base = first - batchVertex_;
    // Top-left, top-right, bottom-right, bottom-left: in this order SDL's software back end recognises
    // an unrotated quad and copies it exactly instead of rasterising two triangles.
    vertices_.push_back({project(world.apply({left, top})), c, {u0, vTop}});
    vertices_.push_back({project(world.apply({right, top})), c, {u1, vTop}});
    vertices_.push_back({project(world.apply({right, bottom})), c, {u1, vBottom}});
    vertices_.push_back({project(world.apply({left, bottom})), c, {u0, vBottom}});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    if (recording_ && targets_.empty())
        markVertices(hash, first, &rect);
}

// A copy of the picture with the tint and opacity baked in, once they have held still for a while;
// null until then (or when there is no room for it).
SDL_Texture* SdlRenderer::bakedFor(Texture* texture, SDL_Texture* device, Color4B color,
                                   SDL_BlendMode blend) {
    if (texture->renderTarget_ || texture->getPixelsWide() > kBakeLargestSide ||
        texture->getPixelsHigh() > kBakeLargestSide)
        return nullptr;
    uint32_t rgba = static_cast<uint32_t>(color.r) << 24 | static_cast<uint32_t>(color.g) << 16 |
                    static_cast<uint32_t>(color.b) << 8 | color.a;
    Bake& bake = bakes_[{texture, rgba, blend}];
    if (bake.version != texture->contentVersion() && bake.device) {
        SDL_DestroyTexture(bake.device);
        bakedBytes_ -= bake.bytes;
        bake.device = nullptr;
        bake.streak = 0;
    }
    bake.version = texture->contentVersion();
    if (bake.lastFrame != frameNumber_)
        bake.streak = bake.lastFrame + 1 == frameNumber_ ? bake.streak + 1 : 1;
    bake.lastFrame = frameNumber_;
    if (bake.device || bake.streak < kBakeAfterFrames)
        return bake.device;
    int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    if (bakedBytes_ + bytes > kBakedBytesAtMost)
        return nullptr;
    SDL_Texture* baked = SDL_CreateTexture(renderer_, textureFormat_, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!baked)
        return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_Rect clip{};
    SDL_RenderGetClipRect(renderer_, &clip);
    bool clipped = SDL_RenderIsClipEnabled(renderer_);
    SDL_SetRenderTarget(renderer_, baked);
    SDL_SetTextureColorMod(device, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(device, color.a);
    SDL_SetTextureBlendMode(device, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, device, nullptr, nullptr);
    SDL_SetTextureColorMod(device, 255, 255, 255);
    SDL_SetTextureAlphaMod(device, 255);
    SDL_SetRenderTarget(renderer_, previous);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    SDL_SetTextureScaleMode(baked, SDL_ScaleModeLinear);
    bake.device = baked;
    bake.bytes = bytes;
    bakedBytes_ += bytes;
    return baked;
}

template <typename Drop> void SdlRenderer::dropBakesWhere(Drop drop) {
    for (auto it = bakes_.begin(); it != bakes_.end();) {
        if (!drop(it->first, it->second)) {
            ++it;
            continue;
        }
        if (it->second.device) {
            SDL_DestroyTexture(it->second.device);
            bakedBytes_ -= it->second.bytes;
        }
        it = bakes_.erase(it);
    }
}

void SdlRenderer::dropBakes(bool all) {
    dropBakesWhere([&](const BakeKey&, const Bake& bake) {
        return all || bake.lastFrame + kBakeUnusedFrames < frameNumber_;
    });
}

void SdlRenderer::forgetTexture(Texture* texture) {
    textures_.erase(texture);
    if (canvas_ && !texture->canvasPixels_.empty())
        canvas_->forgetPicture(texture->canvasPixels_.data());
    keptValid_ = false; // another texture may come to live at its address
    dropBakesWhere([texture](const BakeKey& key, const Bake&) { return key.texture == texture; });
}

void SdlRenderer::addRect(const Rect& box, const AffineTransform& world, Color4B color) {
    beginBatch(nullptr, SDL_BLENDMODE_BLEND);
    SDL_Color c = toSdl(color);
    int first = static_cast<int>(vertices_.size());
    int base = first - batchVertex_;
    vertices_.push_back({project(world.apply({box.minX(), box.maxY()})), c, {0, 0}});
    vertices_.push_back({project(world.apply({box.maxX(), box.maxY()})), c, {0, 0}});
    vertices_.push_back({project(world.apply({box.maxX(), box.minY()})), c, {0, 0}});
    vertices_.push_back({project(world.apply({box.minX(), box.minY()})), c, {0, 0}});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    if (recording_ && targets_.empty())
        markVertices(hashTexture(nullptr, SDL_BLENDMODE_BLEND), first);
}

void SdlRenderer::closeBatch() {
    int vertexCount = static_cast<int>(vertices_.size()) - batchVertex_;
    int indexCount = static_cast<int>(indices_.size()) - batchIndex_;
    if (indexCount > 0)
        commands_.push_back({batchTexture_,
                             batchBlend_,
                             batchVertex_,
                             vertexCount,
                             batchIndex_,
                             indexCount,
                             false,
                             {},
                             {},
                             batchPicture_});
    batchVertex_ = static_cast<int>(vertices_.size());
    batchIndex_ = static_cast<int>(indices_.size());
}

void SdlRenderer::execute(const Command& c) {
    if (c.fill && c.texture) { // a copy of a whole picture onto a rectangle
        SDL_SetTextureBlendMode(c.texture, c.blend);
        SDL_RenderCopyF(renderer_, c.texture, nullptr, &c.fillRect);
        ++drawCalls_;
        return;
    }
    if (c.fill) {
        SDL_SetRenderDrawBlendMode(renderer_, c.blend);
        SDL_SetRenderDrawColor(renderer_, c.fillColor.r, c.fillColor.g, c.fillColor.b, c.fillColor.a);
        SDL_RenderFillRectF(renderer_, &c.fillRect);
        return;
    }
    const SDL_Vertex* vertices = vertices_.data() + c.firstVertex;
    const int* indices = indices_.data() + c.firstIndex;
    if (batchObserver_)
        batchObserver_(c.texture, c.blend, std::vector<SDL_Vertex>(vertices, vertices + c.vertexCount),
                       std::vector<int>(indices, indices + c.indexCount));
    if (c.texture)
        SDL_SetTextureBlendMode(c.texture, c.blend);
    else
        SDL_SetRenderDrawBlendMode(renderer_, c.blend);
    if (SDL_RenderGeometry(renderer_, c.texture, vertices, c.vertexCount, indices, c.indexCount) != 0 &&
        !reportedGeometryError_) {
        reportedGeometryError_ = true;
        log::error("Renderer", "drawing failed: ", SDL_GetError());
    }
    ++drawCalls_;
}

void SdlRenderer::dropCommands() {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    batchVertex_ = batchIndex_ = 0;
}

void SdlRenderer::executeAll() {
    if (canvas_) {
        const CanvasPicture& target = destination();
        job_.frame = false;
        composeAll({0, 0, target.width, target.height}, false);
        return;
    }
    for (const Command& c : commands_)
        execute(c);
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    batchVertex_ = batchIndex_ = 0;
}

// ---- composed with pixman -----------------------------------------------------------------------------

void SdlRenderer::executeOn(CanvasLane& lane, const Command& c) const {
    CanvasBlend blend = c.blend == SDL_BLENDMODE_NONE  ? CanvasBlend::Replace
                        : c.blend == SDL_BLENDMODE_ADD ? CanvasBlend::Add
                                                       : CanvasBlend::Over;
    if (c.fill && c.picture.valid())
        lane.copy(c.picture, c.fillRect, blend);
    else if (c.fill)
        lane.fill(c.fillRect, c.fillColor, blend);
    else
        lane.drawTriangles(c.picture.valid() ? &c.picture : nullptr, blend, vertices_.data() + c.firstVertex,
                           c.vertexCount, indices_.data() + c.firstIndex, c.indexCount);
}

// True when the first command is an opaque upright picture over all of `clip` (a scene's background):
// clearing under it would only be drawn over. Composed as one quad, it covers every pixel whose
// centre it holds, so edges on the clip's own edges are enough.
bool SdlRenderer::firstCovers(const SDL_Rect& clip) const {
    if (commands_.empty())
        return false;
    const Command& c = commands_.front();
    if (c.fill || !c.picture.valid() || c.blend != SDL_BLENDMODE_NONE || c.vertexCount != 4 ||
        c.indexCount != 6)
        return false;
    const int* index = indices_.data() + c.firstIndex;
    if (index[0] != 0 || index[1] != 1 || index[2] != 2 || index[3] != 0 || index[4] != 2 || index[5] != 3)
        return false;
    const SDL_Vertex* v = vertices_.data() + c.firstVertex;
    if (v[0].position.y != v[1].position.y || v[0].position.x != v[3].position.x ||
        v[2].position.x != v[1].position.x || v[2].position.y != v[3].position.y || v[0].color.a != 255 ||
        v[2].color.a != 255)
        return false;
    float x0 = std::min(v[0].position.x, v[2].position.x), x1 = std::max(v[0].position.x, v[2].position.x);
    float y0 = std::min(v[0].position.y, v[2].position.y), y1 = std::max(v[0].position.y, v[2].position.y);
    return x0 <= static_cast<float>(clip.x) && y0 <= static_cast<float>(clip.y) &&
           x1 >= static_cast<float>(clip.x + clip.w) && y1 >= static_cast<float>(clip.y + clip.h);
}

// Draws the pending commands into the current destination, inside `clip` (and only in `parts` of it,
// when given); a frame's clearing first.
void SdlRenderer::composeAll(const SDL_Rect& clip, bool banded, const std::vector<SDL_Rect>* parts) {
    for (const Command& c : commands_)
        drawCalls_ += c.fill ? 0 : 1;
    if (!composer_)
        composer_ = [this](CanvasLane& lane) {
            if (job_.frame && !job_.covered) {
                const SDL_Rect& band = lane.clip();
                SDL_FRect all{static_cast<float>(band.x), static_cast<float>(band.y),
                              static_cast<float>(band.w), static_cast<float>(band.h)};
                SDL_FRect area{static_cast<float>(job_.area.x), static_cast<float>(job_.area.y),
                               static_cast<float>(job_.area.w), static_cast<float>(job_.area.h)};
                if (job_.keep) {
                    lane.fill(all, {0, 0, 0, 255}, CanvasBlend::Replace);
                } else {
                    lane.fill(all, {backdrop_.r, backdrop_.g, backdrop_.b, 255}, CanvasBlend::Replace);
                    if (job_.letterboxed) { // the scene stays inside the design area, which is black under it
                        lane.narrow(job_.area);
                        if (!(backdrop_ == Color4B{0, 0, 0, 255}))
                            lane.fill(area, {0, 0, 0, 255}, CanvasBlend::Replace);
                    }
                }
            }
            for (const Command& c : commands_)
                executeOn(lane, c);
        };
    canvas_->run(destination(), clip, banded, composer_, parts);
    dropCommands();
}

void SdlRenderer::clearCurrent(Color4B colour) {
    flush();
    if (!canvas_) {
        SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
        SDL_RenderClear(renderer_);
        return;
    }
    const CanvasPicture& target = destination();
    SDL_FRect all{0, 0, static_cast<float>(target.width), static_cast<float>(target.height)};
    canvas_->run(target, {0, 0, target.width, target.height}, false, [&](CanvasLane& lane) {
        lane.fill(all, {colour.r, colour.g, colour.b, colour.a}, CanvasBlend::Replace);
    });
}

bool SdlRenderer::pushTarget(Texture& target) {
    if (!canvas_) {
        SDL_Texture* device = target.deviceTexture(*this);
        if (!device)
            return false;
        SDL_SetTextureBlendMode(device, SDL_BLENDMODE_BLEND);
        pushTarget(device, target.getPixelsWide(), target.getPixelsHigh());
        return true;
    }
    CanvasPicture picture = target.canvasPicture(*this);
    if (!picture.valid())
        return false;
    pushTarget(nullptr, picture.width, picture.height, picture);
    return true;
}

void SdlRenderer::flush() {
    closeBatch();
    if (!recording_)
        executeAll();
}

// ---- targets and read-back -------------------------------------------------------------------------

void SdlRenderer::pushTarget(SDL_Texture* target, int width, int height, const CanvasPicture& picture) {
    if (recording_) { // a node draws into a picture in the middle of a frame: what came before goes now
        closeBatch();
        executeAll();
        brokeFrame_ = true;
    }
    flush();
    targets_.push_back({target, projection_, picture});
    if (renderer_)
        SDL_SetRenderTarget(renderer_, target);
    projection_ = {1, 1, 0, 0, static_cast<float>(height)};
    (void)width;
}

void SdlRenderer::popTarget() {
    if (targets_.empty())
        return;
    closeBatch();
    executeAll();
    projection_ = targets_.back().projection;
    targets_.pop_back();
    if (renderer_)
        SDL_SetRenderTarget(renderer_, targets_.empty() ? frameTarget_ : targets_.back().texture);
}

std::vector<uint8_t> SdlRenderer::readPixels() {
    flush();
    SDL_Point size = readSize();
    std::vector<uint8_t> pixels(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
    if (!pixels.empty() && !readPixelsInto(pixels.data(), pixels.size()))
        return {};
    return pixels;
}

bool SdlRenderer::readPixelsInto(uint8_t* pixels, size_t size) {
    flush();
    SDL_Point read = readSize();
    if (size < static_cast<size_t>(read.x) * static_cast<size_t>(read.y) * 4)
        return false;
    if (read.x == 0 || read.y == 0)
        return true;
    if (canvas_) {
        const CanvasPicture& from = destination();
        for (int y = 0; y < from.height; ++y)
            PixmanCanvas::unpackRow(from.bits + static_cast<size_t>(y) * static_cast<size_t>(from.stride / 4),
                                    pixels + static_cast<size_t>(y) * static_cast<size_t>(from.width) * 4,
                                    from.width, from.format);
        return true;
    }
    bool fromKept = shownFromKept_ && kept_ && !SDL_GetRenderTarget(renderer_);
    if (fromKept) // what was copied to the screen, which may already have been shown and gone
        SDL_SetRenderTarget(renderer_, kept_);
    bool done = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels, read.x * 4) == 0;
    if (fromKept)
        SDL_SetRenderTarget(renderer_, nullptr);
    if (!done)
        log::error("Renderer", "cannot read the pixels back: ", SDL_GetError());
    return done;
}

SDL_Point SdlRenderer::readSize() const {
    SDL_Point size{0, 0};
    if (canvas_)
        return targets_.empty() ? outputSize() : SDL_Point{destination().width, destination().height};
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer_))
        SDL_QueryTexture(target, nullptr, nullptr, &size.x, &size.y);
    else
        size = outputSize();
    return {std::max(size.x, 0), std::max(size.y, 0)};
}

void SdlRenderer::clearTarget(SDL_Texture* target) {
    flush();
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_Rect clip{};
    SDL_RenderGetClipRect(renderer_, &clip);
    bool clipped = SDL_RenderIsClipEnabled(renderer_);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
    SDL_SetRenderTarget(renderer_, target);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetRenderTarget(renderer_, previous);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
}

} // namespace eng
