#pragma once
// LayerColor: a layer filled with one colour (dimmers behind popups, fades).
//
// The fill is the node's colour and opacity, so TintTo and FadeTo/FadeIn/FadeOut act on it. It covers
// the layer's content size, the whole design area unless changed.
#include "engine/core/Node.h"

namespace eng {

class LayerColor : public Layer {
  public:
    explicit LayerColor(Color4B color = {0, 0, 0, 0});
    LayerColor(Color4B color, float width, float height);
    static Ptr<LayerColor> create(Color4B color) { return make<LayerColor>(color); }
    static Ptr<LayerColor> create(Color4B color, float width, float height) {
        return make<LayerColor>(color, width, height);
    }

    void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, Color3B color) override;
};

} // namespace eng
