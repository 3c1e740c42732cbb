/*
 * Splits the RGBA it is given into the node's colour and opacity, then adds one rectangle in the
 * colour and opacity passed to draw; an opacity of zero adds nothing.
 */
#include "engine/render/LayerColor.h"

#include "engine/render/Renderer.h"

namespace eng {

LayerColor::LayerColor(Color4B color) {
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
}

LayerColor::LayerColor(Color4B color, float width, float height) : LayerColor(color) {
    setContentSize({width, height});
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, Color3B color) {
    if (opacity == 0)
        return;
    Size size = getContentSize();
    renderer.addRect(Rect(0, 0, size.width, size.height), world, {color.r, color.g, color.b, opacity});
}

} // namespace eng
