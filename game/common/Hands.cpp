/*
 * Finds window points for the hands by converting from the parent's space, which is where a node's
 * bounding box is measured.
 */
#include "game/common/Hands.h"

namespace game {

eng::Vec2 Hands::centreOf(const eng::Node* node) {
    eng::Rect box = node->getBoundingBox();
    return onScreen(node->getParent(), {box.midX(), box.midY()});
}

eng::Vec2 Hands::onScreen(const eng::Node* parentSpaceOwner, eng::Vec2 point) {
    return parentSpaceOwner ? parentSpaceOwner->convertToWorldSpace(point) : point;
}

} // namespace game
