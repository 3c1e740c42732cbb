#pragma once
// RecordingRenderer: a Renderer that keeps what a node adds, for tests that look at quads and
// triangles instead of pixels.
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace eng::test {

struct Quad {
    Texture* texture;
    Rect rect;
    Size box;
    AffineTransform world;
    Color4B color;

    Vec2 centre() const { return world.apply({box.width / 2, box.height / 2}); }
    float degrees() const { return std::atan2(world.b, world.a) * 180.0f / 3.14159265f; }
};

class RecordingRenderer final : public Renderer {
  public:
    void addTriangles(Texture*, BlendMode, const Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount) override {
        for (int i = 0; i < indexCount; ++i)
            triangles.push_back(vertices[indices[i]]);
        EXPECT_EQ(vertexCount, 4);
    }
    void addQuad(Texture* texture, BlendMode, const Rect& rect, Size box, const AffineTransform& world,
                 Color4B color, bool, bool) override {
        quads.push_back({texture, rect, box, world, color});
    }
    void addRect(const Rect&, const AffineTransform&, Color4B) override {}
    void flush() override {}
    void visit(Node&, const AffineTransform&) override {}
    bool leavesOut(Texture&) override { return leavesOutPictures; }

    bool leavesOutPictures = false; // as a frame that goes on without pictures still decoding
    std::vector<Quad> quads;
    std::vector<Vertex> triangles; // three per triangle
};

} // namespace eng::test
