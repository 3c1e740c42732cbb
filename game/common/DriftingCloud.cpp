/*
 * Sends clouds across a scene: each is a sprite with its own move-and-remove action, and a
 * repeating timer adds the next.
 */
#include "game/common/DriftingCloud.h"

#include "game/common/RandomDraws.h"

#include "engine/core/Action.h"
#include "engine/render/Sprite.h"

namespace game {

namespace {
constexpr float kCloudEvery = 6.0f;
} // namespace

void GenerateCloudAnimation(eng::Node* parent) {
    double u = drawRandom() / 4294967296.0;
    double v = drawRandom() / 4294967295.0;
    eng::Ptr<eng::Sprite> cloud = eng::Sprite::create("MainScreen_cloud.png");
    // For example, u = 0.5 gives height 850, and v = 0.5 gives scale 0.8.
    cloud->setPosition(1200, static_cast<float>(700 + 300 * u));
    cloud->setScale(static_cast<float>(0.6 + 0.4 * v));
    parent->addChild(cloud);
    // The move ends at x = -100; without RemoveSelf, finished clouds would pile up on the parent.
    cloud->runAction(eng::seq({eng::moveBy(15.0, {-1300, 0}), eng::make<eng::RemoveSelf>()}));
}

void startDriftingClouds(eng::Node* owner, eng::Node* parent) {
    GenerateCloudAnimation(parent);
    // The timer keeps a plain pointer, so parent must live as long as owner's schedule.
    owner->schedule([parent](float) { GenerateCloudAnimation(parent); }, "GenerateCloudAnimation",
                    kCloudEvery);
}

} // namespace game
