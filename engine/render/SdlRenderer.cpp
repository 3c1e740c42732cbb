#include "engine/render/SdlRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <array>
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
} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, Size designSize)
    : renderer_(renderer), surface_(surface), design_(designSize) {
    SDL_Point size = outputSize();
    area_ = {0, 0, static_cast<float>(size.x), static_cast<float>(size.y)};
    updateProjection();
    lists_.reserve(8);
    vertices_.reserve(4096);
    indices_.reserve(6144);
}

SdlRenderer::~SdlRenderer() {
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

SDL_Point SdlRenderer::outputSize() const {
    SDL_Point size{0, 0};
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
    updateProjection();
}

void SdlRenderer::setOutputArea(const SDL_FRect& area) {
    flush();
    area_ = area;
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

void SdlRenderer::drawFrame(const Director& director) {
    drawCalls_ = 0;
    leftOut_ = 0;
    if (Services* engine = Services::current())
        engine->extension<Graphics>().textures().releasePicturesOfGoneScenes(director);
    if (!(director.getWinSize() == design_))
        setDesignSize(director.getWinSize());
    while (!targets_.empty())
        popTarget();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, backdrop_.r, backdrop_.g, backdrop_.b, 255);
    SDL_RenderClear(renderer_);
    SDL_Point size = outputSize();
    bool letterboxed = area_.x > 0 || area_.y > 0 || area_.w < static_cast<float>(size.x) ||
                       area_.h < static_cast<float>(size.y);
    if (letterboxed) {
        SDL_Rect clip{static_cast<int>(std::lround(area_.x)), static_cast<int>(std::lround(area_.y)),
                      static_cast<int>(std::lround(area_.w)), static_cast<int>(std::lround(area_.h))};
        SDL_RenderSetClipRect(renderer_, &clip);
        if (!(backdrop_ == Color4B{0, 0, 0, 255})) { // the design area itself stays black under the scene
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderFillRect(renderer_, &clip);
        }
    }
    Scene* running = director.getRunningScene();
    if (director.isInTransition())
        drawTransition(director.getTransition(), running);
    else if (running)
        drawTree(*running, AffineTransform::identity());
    flush();
    if (letterboxed)
        SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::drawTransition(const TransitionState& transition, Scene* incoming) {
    double p = transition.progress();
    // The first half covers the outgoing scene, the second half uncovers the incoming one.
    Scene* shown = p < 0.5 ? transition.outgoing.get() : incoming;
    if (shown)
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

// A plain rectangle in design points, drawn at once after what came before it.
void SdlRenderer::fillPlain(const Rect& box, Color4B color) {
    if (box.size.width <= 0 || box.size.height <= 0)
        return;
    flush();
    SDL_FPoint a = project({box.minX(), box.maxY()});
    SDL_FPoint b = project({box.maxX(), box.minY()});
    SDL_FRect rect{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(renderer_, &rect);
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

void SdlRenderer::beginBatch(SDL_Texture* texture, SDL_BlendMode blend) {
    if ((texture != batchTexture_ || blend != batchBlend_) && !indices_.empty())
        flush();
    batchTexture_ = texture;
    batchBlend_ = blend;
}

void SdlRenderer::addTriangles(Texture* texture, BlendMode blend, const Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount) {
    if (!vertices || vertexCount <= 0)
        return;
    if (texture && !waitForPictures_ && !texture->isDecoded()) {
        ++leftOut_;
        return;
    }
    SDL_Texture* device = texture ? texture->deviceTexture(*this) : nullptr;
    if (texture && !device)
        return;
    beginBatch(device, toSdlBlend(blend));
    int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < vertexCount; ++i)
        vertices_.push_back(
            {project(vertices[i].position), toSdl(vertices[i].color), clampUv(vertices[i].uv)});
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
}

void SdlRenderer::addQuad(Texture* texture, BlendMode blend, const Rect& textureRect, Size box,
                          const AffineTransform& world, Color4B color, bool flipX, bool flipY) {
    if (texture && !waitForPictures_ && !texture->isDecoded()) {
        ++leftOut_;
        return;
    }
    SDL_Texture* device = texture ? texture->deviceTexture(*this) : nullptr;
    if (texture && !device)
        return;
    beginBatch(device, toSdlBlend(blend));
    float tw = texture ? static_cast<float>(texture->getPixelsWide()) : 1;
    float th = texture ? static_cast<float>(texture->getPixelsHigh()) : 1;
    float u0 = std::clamp(textureRect.minX() / tw, 0.0f, 1.0f),
          u1 = std::clamp(textureRect.maxX() / tw, 0.0f, 1.0f);
    float vTop = std::clamp(textureRect.minY() / th, 0.0f, 1.0f);
    float vBottom = std::clamp(textureRect.maxY() / th, 0.0f, 1.0f);
    if (flipX)
        std::swap(u0, u1);
    if (flipY)
        std::swap(vTop, vBottom);
    SDL_Color c = toSdl(color);
    int base = static_cast<int>(vertices_.size());
    // Top-left, top-right, bottom-right, bottom-left: in this order SDL's software back end recognises
    // an unrotated quad and copies it exactly instead of rasterising two triangles.
    vertices_.push_back({project(world.apply({0, box.height})), c, {u0, vTop}});
    vertices_.push_back({project(world.apply({box.width, box.height})), c, {u1, vTop}});
    vertices_.push_back({project(world.apply({box.width, 0})), c, {u1, vBottom}});
    vertices_.push_back({project(world.apply({0, 0})), c, {u0, vBottom}});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void SdlRenderer::addRect(const Rect& box, const AffineTransform& world, Color4B color) {
    beginBatch(nullptr, SDL_BLENDMODE_BLEND);
    SDL_Color c = toSdl(color);
    int base = static_cast<int>(vertices_.size());
    vertices_.push_back({project(world.apply({box.minX(), box.maxY()})), c, {0, 0}});
    vertices_.push_back({project(world.apply({box.maxX(), box.maxY()})), c, {0, 0}});
    vertices_.push_back({project(world.apply({box.maxX(), box.minY()})), c, {0, 0}});
    vertices_.push_back({project(world.apply({box.minX(), box.minY()})), c, {0, 0}});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void SdlRenderer::flush() {
    if (!indices_.empty()) {
        if (batchObserver_)
            batchObserver_(batchTexture_, batchBlend_, vertices_, indices_);
        if (batchTexture_)
            SDL_SetTextureBlendMode(batchTexture_, batchBlend_);
        else
            SDL_SetRenderDrawBlendMode(renderer_, batchBlend_);
        if (SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                               indices_.data(), static_cast<int>(indices_.size())) != 0 &&
            !reportedGeometryError_) {
            reportedGeometryError_ = true;
            log::error("Renderer", "drawing failed: ", SDL_GetError());
        }
        ++drawCalls_;
    }
    vertices_.clear();
    indices_.clear();
}

// ---- targets and read-back -------------------------------------------------------------------------

void SdlRenderer::pushTarget(SDL_Texture* target, int width, int height) {
    flush();
    targets_.push_back({target, projection_});
    SDL_SetRenderTarget(renderer_, target);
    projection_ = {1, 1, 0, 0, static_cast<float>(height)};
    (void)width;
}

void SdlRenderer::popTarget() {
    if (targets_.empty())
        return;
    flush();
    projection_ = targets_.back().projection;
    targets_.pop_back();
    SDL_SetRenderTarget(renderer_, targets_.empty() ? nullptr : targets_.back().texture);
}

std::vector<uint8_t> SdlRenderer::readPixels() {
    flush();
    int w = 0, h = 0;
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer_)) {
        SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
    } else {
        SDL_Point size = outputSize();
        w = size.x, h = size.y;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    if (pixels.empty())
        return pixels;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) != 0) {
        log::error("Renderer", "cannot read the pixels back: ", SDL_GetError());
        return {};
    }
    return pixels;
}

} // namespace eng
