#pragma once
// ProgressBar: shows part of a sprite's picture, as a bar or a radial sweep.
#include "engine/render/Sprite.h"

namespace eng {

enum class ProgressType { Bar, Radial };

class ProgressBar : public Node {
  public:
    explicit ProgressBar(Ptr<Sprite> sprite);
    static Ptr<ProgressBar> create(const Ptr<Sprite>& sprite) { return make<ProgressBar>(sprite); }

    void setType(ProgressType type) { type_ = type; }
    ProgressType getType() const { return type_; }
    // Bar: where the bar starts (0,0 bottom-left … 1,1); Radial: the centre of the sweep.
    void setMidpoint(Vec2 midpoint) { midpoint_ = midpoint; }
    Vec2 getMidpoint() const { return midpoint_; }
    // Bar: which axes grow with the percentage ((1, 0) horizontal, (0, 1) vertical).
    void setBarChangeRate(Vec2 rate) { changeRate_ = rate; }
    Vec2 getBarChangeRate() const { return changeRate_; }
    void setPercentage(float percent);
    float getPercentage() const { return percentage_; }
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    const Ptr<Sprite>& getSprite() const { return sprite_; }

    void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, Color3B color) override;

  private:
    Ptr<Sprite> sprite_;
    ProgressType type_ = ProgressType::Radial;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 changeRate_{1, 1};
    float percentage_ = 0;
    bool reverse_ = false;
};

// Moves a progress bar's percentage to a value over time.
class ProgressTo final : public ActionInterval {
  public:
    ProgressTo(double duration, float percent) : ActionInterval(duration), end_(percent) {}
    void startWithTarget(Node* target) override;
    void update(double fraction) override;
    Ptr<FiniteTimeAction> reverse() const override;
    Ptr<FiniteTimeAction> cloneFinite() const override;

  private:
    float end_;
    float start_ = 0;
};

} // namespace eng
