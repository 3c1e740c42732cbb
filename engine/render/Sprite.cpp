/*
 * Draws one texture, or a rectangle of it, at a node's content size, and plays a list of picture
 * files as frames on such a sprite. Each way of setting a picture ends in setTextureRect, which
 * keeps source rectangle and content size in step. Animate turns its progress fraction into a
 * frame index and changes the sprite's file only when that index changes. For long animations it
 * also steers the texture cache: coming frames are decoded ahead, skipped ones forgotten, and the
 * one just left removed if unused.
 */
#include "engine/render/Sprite.h"

#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
Rect wholeTexture(const Texture& texture) {
    return {0, 0, static_cast<float>(texture.getPixelsWide()), static_cast<float>(texture.getPixelsHigh())};
}
} // namespace

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

Ptr<Sprite> Sprite::create(const std::string& file) {
    auto sprite = make<Sprite>();
    sprite->setTexture(file);
    return sprite;
}

Ptr<Sprite> Sprite::createWithTexture(const Ptr<Texture>& texture) {
    auto sprite = make<Sprite>();
    sprite->setTexture(texture);
    return sprite;
}

Ptr<Sprite> Sprite::createWithTexture(const Ptr<Texture>& texture, const Rect& rect) {
    auto sprite = make<Sprite>();
    sprite->setTexture(texture);
    // Has to follow setTexture, which resets the rectangle to the whole texture.
    sprite->setTextureRect(rect);
    return sprite;
}

void Sprite::setTexture(const std::string& file) {
    setTexture(Graphics::get().textures().get(file));
    // Set last, because the overload called above clears file_.
    file_ = file;
}

void Sprite::setTexture(const Ptr<Texture>& texture) {
    texture_ = texture;
    file_.clear();
    // A null texture leaves an empty rectangle and so a zero content size.
    setTextureRect(texture_ ? wholeTexture(*texture_) : Rect());
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, Color3B color) {
    if (!texture_ || opacity == 0)
        return;
    Size size = getContentSize();
    // The rectangle picks the source pixels and the content size the drawn box, so a content size
    // set afterwards stretches the picture.
    renderer.addQuad(texture_.get(), blend_, rect_, size, world, {color.r, color.g, color.b, opacity},
                     isFlippedX(), isFlippedY());
}

// ---- Animate ---------------------------------------------------------------------------------------

Animate::Animate(std::vector<std::string> frameFiles, double delayPerFrame, unsigned loops)
    : ActionInterval(static_cast<double>(frameFiles.size()) * std::max(0.0, delayPerFrame) *
                     std::max(1u, loops)),
      frames_(std::move(frameFiles)), delay_(std::max(0.0, delayPerFrame)), loops_(std::max(1u, loops)) {}

namespace {
// An animation of more frames than this keeps only the frames about to be shown.
constexpr size_t kLongAnimationFrames = 32;
// Fewer than the frames of any long animation, so the window never wraps round to the frame it
// starts from.
constexpr int kFramesDecodedAhead = 24;
} // namespace

bool Animate::isLong() const {
    return frames_.size() > kLongAnimationFrames;
}

// The frames shown after `from` (the first ones again on the next loop).
void Animate::decodeNextFrames(int from) const {
    std::vector<std::string> next;
    auto count = static_cast<int>(frames_.size());
    // With 40 frames and from = 30, a single loop asks for 31 to 39; with more loops last is 54,
    // which the modulo below turns into 31 to 39 and then 0 to 14.
    int last = loops_ > 1 ? from + kFramesDecodedAhead : std::min(count - 1, from + kFramesDecodedAhead);
    for (int i = from + 1; i <= last; ++i)
        next.push_back(frames_[static_cast<size_t>(i % count)]);
    Graphics::get().textures().decodeAhead(next);
}

// Frames between the one left and the one shown now (a frame shorter than a tick) are never shown.
void Animate::forgetSkippedFrames(int left, int shown) const { // left: -1 before the first frame
    auto count = static_cast<int>(frames_.size());
    // Adding count keeps the sum from going negative when the animation wraps: of 40 frames, left
    // 38 and shown 1 give 2 skipped, frames 39 and 0.
    int skipped = (shown - left - 1 + count) % count;
    TextureCache& cache = Graphics::get().textures();
    for (int i = 1; i <= skipped; ++i) {
        const std::string& frame = frames_[static_cast<size_t>((left + i) % count)];
        // The same file may stand at several places in the list; the one about to be shown must
        // keep its decoded picture.
        if (frame != frames_[static_cast<size_t>(shown)])
            cache.forgetAhead(frame);
    }
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No index equals -1, so the first update after a start sets a frame.
    shown_ = -1;
    if (isLong())
        decodeNextFrames(-1);
}

void Animate::update(double fraction) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite || frames_.empty())
        return;
    auto count = static_cast<double>(frames_.size());
    double along = std::clamp(fraction, 0.0, 1.0) * count * loops_;
    // The end is handled apart, since the modulo would wrap it to frame 0. Otherwise, with 4
    // frames, 2 loops and fraction 0.625, along is 5 and the index is 1.
    int index = fraction >= 1.0 ? static_cast<int>(frames_.size()) - 1
                                : static_cast<int>(std::fmod(std::floor(along), count));
    if (index == shown_)
        return;
    if (isLong())
        forgetSkippedFrames(shown_, index);
    shown_ = index;
    // A copy, because getFileName returns a reference to the string that setTexture overwrites.
    std::string left = sprite->getFileName();
    const std::string& next = frames_[static_cast<size_t>(index)];
    sprite->setTexture(next);
    if (isLong()) {
        decodeNextFrames(index);
        if (!left.empty() && left != next)
            Graphics::get().textures().removeIfUnused(left);
    }
}

Ptr<FiniteTimeAction> Animate::reverse() const {
    std::vector<std::string> reversed(frames_.rbegin(), frames_.rend());
    return make<Animate>(std::move(reversed), delay_, loops_);
}

Ptr<FiniteTimeAction> Animate::cloneFinite() const {
    return make<Animate>(frames_, delay_, loops_);
}

} // namespace eng
