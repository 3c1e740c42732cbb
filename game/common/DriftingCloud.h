#pragma once
// DriftingCloud: the clouds of the outdoor scenes. One cloud ("MainScreen_cloud.png") enters at the
// right edge at a random height between 700 and 1000, with a random scale between 0.6 and 1.0, drifts
// 1300 units to the left over 15 s and removes itself; the scene makes one at once and another every
// 6.0 s.
#include "engine/core/Node.h"

namespace game {

// Adds one drifting cloud to `parent` (two random draws: height, then scale).
void GenerateCloudAnimation(eng::Node* parent);
// One cloud now and one every 6.0 s on `parent`, scheduled on `owner` (the scene layer).
void startDriftingClouds(eng::Node* owner, eng::Node* parent);

} // namespace game
