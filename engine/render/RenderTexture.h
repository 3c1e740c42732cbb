#pragma once
// RenderTexture: an off-screen target of w × h points that node trees are drawn into.
//
// begin() flushes what the renderer holds, then draws go into the target until end() (which flushes
// again). The content is read back as RGBA 8888, top row first, and can be saved as a PNG into the
// writable folder: written to a temporary file and renamed, so a half-written picture never replaces a
// good one. A failed save is reported to the caller and the log. The file name must be a plain name
// (no folder part): the picture always lands in the writable folder.
#include "engine/core/Node.h"
#include "engine/render/Texture.h"

#include <string>
#include <vector>

namespace eng {

class RenderTexture : public Node {
  public:
    RenderTexture(int width, int height);
    ~RenderTexture() override;
    static Ptr<RenderTexture> create(int width, int height) { return make<RenderTexture>(width, height); }

    void clear(Color4F color);
    void begin();
    // Draws a node and its subtree, with its own transform, into the target.
    void visit(Node& node);
    void end();

    // The pixels now in the target.
    std::vector<uint8_t> readPixels() const;
    // The same into a buffer of `size` bytes; false when it is smaller than the pixels or they cannot be
    // read.
    bool readPixelsInto(uint8_t* pixels, size_t size) const;
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // Saves the content as a PNG named `fileName` in the engine's writable folder. Returns the full path, or
    // "" on failure (and one log line).
    std::string saveToFile(const std::string& fileName);
    // A texture holding the content now (for a sprite that shows it).
    Ptr<Texture> toTexture() const;

    // Shown in a scene, it draws its content at its content size.
    void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, Color3B color) override;

  private:
    int width_, height_;
    Ptr<Texture> target_;
    int depth_ = 0; // begin() calls not yet ended
};

// Writes RGBA pixels as a PNG, through a temporary file and a rename. False on failure.
bool savePng(const std::string& path, const uint8_t* rgba, int width, int height);

} // namespace eng
