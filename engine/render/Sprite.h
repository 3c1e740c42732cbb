#pragma once
// Sprite: a node that draws a texture, whole or a sub-rectangle, at its content size.
//
// A missing or unreadable picture gives a visible placeholder (a checkered box) and one log line
// naming the file, once per name. Flips mirror the picture inside the node's box.
#include "engine/core/Node.h"
#include "engine/render/Texture.h"

#include <string>
#include <vector>

namespace eng {

// Normal: the picture over what is below by its alpha. Premultiplied: the same look for pictures whose
// colours are premultiplied by alpha (render-texture content; mark the texture so). Additive: adds the
// picture's light to what is below (sparkles, fire).
enum class BlendMode { Normal, Premultiplied, Additive };

class Sprite : public Node {
  public:
    Sprite();
    // From a picture file by bare name or absolute path (an absolute path is read fresh from disk).
    static Ptr<Sprite> create(const std::string& file);
    static Ptr<Sprite> createWithTexture(const Ptr<Texture>& texture);
    // rect in texture pixels, origin top-left.
    static Ptr<Sprite> createWithTexture(const Ptr<Texture>& texture, const Rect& rect);

    // Replaces the picture (content size follows the new picture).
    void setTexture(const std::string& file);
    void setTexture(const Ptr<Texture>& texture);
    void setTextureRect(const Rect& rect);
    const Ptr<Texture>& getTexture() const { return texture_; }
    Rect getTextureRect() const { return rect_; }
    // The file name the picture was made from ("" when made from a texture).
    const std::string& getFileName() const { return file_; }

    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, Color3B color) override;

  private:
    Ptr<Texture> texture_;
    Rect rect_;
    std::string file_;
    BlendMode blend_ = BlendMode::Normal;
};

// Sprite-frame animation: shows the frames one after the other, `delay` seconds each; the sprite keeps
// the last frame. A long animation (a die's roll of a hundred and more frames) holds only the frames
// about to be shown: the next ones are decoded ahead and each shown frame is let go once it is left.
class Animate final : public ActionInterval {
  public:
    Animate(std::vector<std::string> frameFiles, double delayPerFrame, unsigned loops = 1);
    void startWithTarget(Node* target) override;
    void update(double fraction) override;
    Ptr<FiniteTimeAction> reverse() const override;
    Ptr<FiniteTimeAction> cloneFinite() const override;

  private:
    std::vector<std::string> frames_;
    double delay_;
    unsigned loops_;
    int shown_ = -1;
    void decodeNextFrames(int from) const;
    void forgetSkippedFrames(int left, int shown) const;
    bool isLong() const;
};

} // namespace eng
