/*
 * Draws part of a sprite's picture as textured triangles and animates how much of it shows. draw()
 * works in points of the bar's own box and builds a rectangle or a fan; each corner goes through
 * the world transform for its place and through PictureMap for its texture coordinate, so the
 * picture is cut, not squeezed. ProgressTo reads the percentage when it starts and writes it back
 * through setPercentage(), which clamps it.
 */
#include "engine/render/ProgressBar.h"

#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace eng {

namespace {
constexpr float kTwoPi = 6.28318530717958647692f;

// Maps a point of the bar's box to the sprite's picture.
struct PictureMap {
    Size box;
    Rect rect;
    float textureW = 1, textureH = 1;
    bool flipX = false, flipY = false;

    // Box points count y upwards and texture rows run downwards, hence the last 1 - fy. In a box
    // 100 wide, with a rect 50 wide starting at 20 in a texture 200 wide, x = 25 gives (20 + 0.25
    // × 50) / 200 = 0.1625, or 0.2875 when flipped.
    Vec2 uv(Vec2 p) const {
        float fx = box.width > 0 ? p.x / box.width : 0, fy = box.height > 0 ? p.y / box.height : 0;
        if (flipX)
            fx = 1 - fx;
        if (flipY)
            fy = 1 - fy;
        return {(rect.minX() + fx * rect.size.width) / textureW,
                (rect.minY() + (1 - fy) * rect.size.height) / textureH};
    }
};

// Where a ray from `from` leaves the box (0, 0, size).
Vec2 leaveBox(Vec2 from, Vec2 dir, Size size) {
    // The smallest t belongs to the side met first. Components near zero are skipped, as dividing
    // by them would blow up.
    float t = 1e30f;
    if (dir.x > 1e-6f)
        t = std::min(t, (size.width - from.x) / dir.x);
    if (dir.x < -1e-6f)
        t = std::min(t, -from.x / dir.x);
    if (dir.y > 1e-6f)
        t = std::min(t, (size.height - from.y) / dir.y);
    if (dir.y < -1e-6f)
        t = std::min(t, -from.y / dir.y);
    return from + dir * std::max(0.0f, t);
}
} // namespace

ProgressBar::ProgressBar(Ptr<Sprite> sprite) : sprite_(std::move(sprite)) {
    setAnchorPoint({0.5f, 0.5f});
    if (sprite_)
        setContentSize(sprite_->getContentSize());
}

void ProgressBar::setPercentage(float percent) {
    percentage_ = std::clamp(percent, 0.0f, 100.0f);
}

void ProgressBar::draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, Color3B color) {
    if (!sprite_ || !sprite_->getTexture() || percentage_ <= 0 || opacity == 0)
        return;
    Texture* texture = sprite_->getTexture().get();
    Size box = getContentSize();
    PictureMap map{box,
                   sprite_->getTextureRect(),
                   static_cast<float>(texture->getPixelsWide()),
                   static_cast<float>(texture->getPixelsHigh()),
                   sprite_->isFlippedX(),
                   sprite_->isFlippedY()};
    Color3B own = sprite_->getColor();
    Color4B tint{static_cast<uint8_t>(color.r * own.r / 255), static_cast<uint8_t>(color.g * own.g / 255),
                 static_cast<uint8_t>(color.b * own.b / 255),
                 static_cast<uint8_t>(opacity * sprite_->getOpacity() / 255)};
    auto vertex = [&](Vec2 p) { return Vertex{world.apply(p), map.uv(p), tint}; };
    float alpha = percentage_ / 100;

    if (type_ == ProgressType::Bar) {
        // An axis with rate 0 shows in full, one with rate 1 shows alpha. At 25 % with rate (1, 0)
        // and midpoint x 0.5, x runs from 0.5 × 0.75 = 0.375 to 0.625.
        Vec2 shown{1 - changeRate_.x + changeRate_.x * alpha, 1 - changeRate_.y + changeRate_.y * alpha};
        shown = {std::clamp(shown.x, 0.0f, 1.0f), std::clamp(shown.y, 0.0f, 1.0f)};
        Vec2 lo{midpoint_.x * (1 - shown.x), midpoint_.y * (1 - shown.y)};
        Vec2 hi = lo + shown;
        Vec2 a{lo.x * box.width, lo.y * box.height}, b{hi.x * box.width, hi.y * box.height};
        std::array<Vertex, 4> quad{vertex({a.x, b.y}), vertex({b.x, b.y}), vertex({b.x, a.y}),
                                   vertex({a.x, a.y})};
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        renderer.addTriangles(texture, sprite_->getBlendMode(), quad.data(), 4, indices, 6);
        return;
    }

    // Radial: a fan from the midpoint, sweeping clockwise from twelve o'clock (anticlockwise reversed).
    Vec2 centre{midpoint_.x * box.width, midpoint_.y * box.height};
    float sweep = alpha * kTwoPi;
    float side = reverse_ ? -1.0f : 1.0f;
    // Sine for x and cosine for y put angle 0 straight up.
    auto direction = [&](float angle) { return Vec2{side * std::sin(angle), std::cos(angle)}; };
    std::array<float, 6> angles{};
    size_t count = 0;
    angles[count++] = 0;
    const Vec2 corners[4] = {{box.width, box.height}, {box.width, 0}, {0, 0}, {0, box.height}};
    std::array<float, 4> cornerAngles{};
    // The fan needs a point at each corner the sweep passes, or a straight edge between two rays
    // would cut that corner off. atan2 takes x before y to match direction().
    for (size_t k = 0; k < 4; ++k) {
        Vec2 d = corners[k] - centre;
        float angle = std::atan2(side * d.x, d.y);
        cornerAngles[k] = angle < 0 ? angle + kTwoPi : angle;
    }
    // A reversed sweep meets the corners in the opposite order, and the fan needs rising angles.
    std::sort(cornerAngles.begin(), cornerAngles.end());
    for (float angle : cornerAngles)
        if (angle > 0 && angle < sweep)
            angles[count++] = angle;
    // At 50 % on a centred square the angles are 0, 45, 135 and 180 degrees: five vertices, three
    // triangles. The arrays fit the most there can be, which is six angles.
    angles[count++] = std::min(sweep, kTwoPi);
    std::array<Vertex, 7> fan{};
    fan[0] = vertex(centre);
    for (size_t i = 0; i < count; ++i)
        fan[i + 1] = vertex(leaveBox(centre, direction(angles[i]), box));
    std::array<int, 18> indices{};
    int n = 0;
    for (int i = 1; i < static_cast<int>(count); ++i) {
        indices[static_cast<size_t>(n++)] = 0;
        indices[static_cast<size_t>(n++)] = i;
        indices[static_cast<size_t>(n++)] = i + 1;
    }
    renderer.addTriangles(texture, sprite_->getBlendMode(), fan.data(), static_cast<int>(count) + 1,
                          indices.data(), n);
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start, not at construction, so the move begins from what the bar shows then.
    // Other kinds of node are left alone.
    if (auto* bar = dynamic_cast<ProgressBar*>(target))
        start_ = bar->getPercentage();
}

void ProgressTo::update(double fraction) {
    if (auto* bar = dynamic_cast<ProgressBar*>(target_))
        bar->setPercentage(start_ + (end_ - start_) * static_cast<float>(fraction));
}

Ptr<FiniteTimeAction> ProgressTo::reverse() const {
    // Goes back to the value noted by startWithTarget(); before that start_ is 0.
    return make<ProgressTo>(getDuration(), start_);
}

Ptr<FiniteTimeAction> ProgressTo::cloneFinite() const {
    return make<ProgressTo>(getDuration(), end_);
}

} // namespace eng
