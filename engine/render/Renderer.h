#pragma once
// Renderer: draws the running scene (and a transition between two scenes) over an SDL_Renderer.
//
// Draw order: global z-order, then the tree in local z-order, then order of arrival. Nodes add
// textured triangles to one draw list per frame; runs that share a texture and blend mode are drawn in
// one call. Headless, the same code draws into an in-memory surface.
#include "engine/core/Director.h"
#include "engine/render/Sprite.h"

#include <string>
#include <vector>

struct SDL_Renderer;

namespace eng {

struct Vertex {
    Vec2 position; // design points
    Vec2 uv;       // 0 … 1 in the texture
    Color4B color;
};

class Renderer {
  public:
    // Adds triangles (three vertices each, or with indices) in world design points.
    virtual void addTriangles(Texture* texture, BlendMode blend, const Vertex* vertices, int vertexCount,
                              const int* indices, int indexCount) = 0;
    // A textured quad: a texture rectangle (pixels, origin top-left) drawn on the box (0,0,w,h) of the
    // node space given by `world`.
    virtual void addQuad(Texture* texture, BlendMode blend, const Rect& textureRect, Size box,
                         const AffineTransform& world, Color4B color, bool flipX = false,
                         bool flipY = false) = 0;
    // A plain coloured rectangle.
    virtual void addRect(const Rect& box, const AffineTransform& world, Color4B color) = 0;
    // Draws what has been added so far.
    virtual void flush() = 0;
    // Draws a node tree with the given transform on top (render textures, the kitchen's picture).
    virtual void visit(Node& node, const AffineTransform& parent) = 0;
    // True when the frame goes on without `texture` for now: its pixels are still being decoded and
    // frames need not be complete (it joins a later frame). A node that would have to wait for the
    // pixels to know how to draw them asks this first.
    virtual bool leavesOut(Texture& texture) {
        (void)texture;
        return false;
    }

  protected:
    ~Renderer() = default;
};

} // namespace eng
