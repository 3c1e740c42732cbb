#pragma once
// SdlRenderer: the engine's Renderer over an SDL_Renderer.
//
// Design points (y up) are mapped to the output's pixels (y down) when vertices are added: the design
// area fills the output rectangle (the window, or a letterbox inside it). Geometry collects in one vertex
// list; a change of texture or blend mode, a flush, or a change of target draws what is pending in one
// SDL_RenderGeometry call. The draw list and the vertex lists are reused frame after frame.
//
// Premultiplied textures are kept straight on the device, so Normal and Premultiplied blending both
// use SDL's blend equation and look alike on every SDL back end (the software one has no custom modes).
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

namespace eng {

class SdlRenderer final : public Renderer {
  public:
    // Draws through `renderer`, which it owns from now on (and `surface`, the headless target, if any).
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, Size designSize);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // SDL's software renderer on an in-memory RGBA32 surface of width × height pixels; null on failure.
    static std::unique_ptr<SdlRenderer> createSoftware(int width, int height, Size designSize);

    SDL_Renderer* sdl() const { return renderer_; }
    // The in-memory surface of a headless renderer, else null.
    SDL_Surface* surface() const { return surface_; }
    // The size of the output in pixels.
    SDL_Point outputSize() const;
    Size designSize() const { return design_; }
    void setDesignSize(Size design);
    // Where the design area is drawn in the output, in pixels; the rest is cleared to the backdrop.
    void setOutputArea(const SDL_FRect& area);
    // The colour round the design area (black unless set).
    void setBackdrop(Color4B colour) { backdrop_ = colour; }
    const SDL_FRect& outputArea() const { return area_; }

    // Draws a frame of the Director: the running scene, or the transition between two scenes. The
    // output is cleared first and flushed at the end (not presented).
    void drawFrame(const Director& director);
    // The output's pixels as RGBA 8888, top row first (the whole output, or the current target).
    std::vector<uint8_t> readPixels();

    // Sends later draws into a target texture of w × h pixels (render textures); pops restore.
    void pushTarget(SDL_Texture* target, int width, int height);
    void popTarget();

    // Draw calls of the frame drawn last (for the bench and tests).
    int drawCalls() const { return drawCalls_; }
    // Called with every batch just before it is drawn (the bench replays them through raw SDL).
    using BatchObserver =
        std::function<void(SDL_Texture* texture, SDL_BlendMode blend, const std::vector<SDL_Vertex>& vertices,
                           const std::vector<int>& indices)>;
    void setBatchObserver(BatchObserver observer) { batchObserver_ = std::move(observer); }

    void addTriangles(Texture* texture, BlendMode blend, const Vertex* vertices, int vertexCount,
                      const int* indices, int indexCount) override;
    void addQuad(Texture* texture, BlendMode blend, const Rect& textureRect, Size box,
                 const AffineTransform& world, Color4B color, bool flipX = false,
                 bool flipY = false) override;
    void addRect(const Rect& box, const AffineTransform& world, Color4B color) override;
    void flush() override;
    void visit(Node& node, const AffineTransform& parent) override;

    // Textures with a device texture on this renderer (they forget it when the renderer goes).
    void adoptTexture(Texture* texture) { textures_.insert(texture); }
    void forgetTexture(Texture* texture) { textures_.erase(texture); }

    // On: a picture still being decoded is waited for (every frame complete: tests, screenshots). Off
    // (the window): it is left out of the frames until its pixels are there, so no frame waits.
    void setWaitForPictures(bool wait) { waitForPictures_ = wait; }
    // Pictures left out of the last frame because they were still decoding.
    int picturesLeftOut() const { return leftOut_; }

  private:
    struct DrawItem {
        Node* node;
        AffineTransform world;
        float globalZ;
        uint32_t sequence; // tree order
        uint8_t opacity;
        Color3B color;
    };
    struct Projection {
        float scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0, height = 0;
    };
    struct Target {
        SDL_Texture* texture;
        Projection projection;
    };

    void collect(Node& node, const AffineTransform& parent, uint8_t parentOpacity, Color3B parentColor,
                 bool cascadeOpacity, bool cascadeColor, std::vector<DrawItem>& list);
    void drawTree(Node& node, const AffineTransform& parent);
    void drawTransition(const TransitionState& transition, Scene* incoming);
    void drawRing(float radius, Color4B color);
    void beginBatch(SDL_Texture* texture, SDL_BlendMode blend);
    void updateProjection();
    SDL_FPoint project(Vec2 p) const {
        return {projection_.offsetX + p.x * projection_.scaleX,
                projection_.offsetY + (projection_.height - p.y) * projection_.scaleY};
    }

    SDL_Renderer* renderer_;
    SDL_Surface* surface_;
    Size design_;
    SDL_FRect area_{};
    Color4B backdrop_{0, 0, 0, 255};
    Projection projection_;
    std::vector<Target> targets_;

    std::vector<std::vector<DrawItem>> lists_; // one per nesting depth of visit()
    int depth_ = 0;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    SDL_Texture* batchTexture_ = nullptr;
    SDL_BlendMode batchBlend_ = SDL_BLENDMODE_BLEND;
    int drawCalls_ = 0;
    bool reportedGeometryError_ = false;
    BatchObserver batchObserver_;
    std::unordered_set<Texture*> textures_;
    void fillPlain(const Rect& box, Color4B color);
    bool waitForPictures_ = true;
    int leftOut_ = 0;
};

// SDL's blend mode for a blend mode of the engine.
SDL_BlendMode toSdlBlend(BlendMode mode);

} // namespace eng
