#pragma once
// What the title and opening-run tests share: a tiny asset pack with the two characters, so that
// animation lengths and hit boxes are known exactly, and a few ways to look at a running scene.
#include "game/common/SceneDriver.h"

#include <string>
#include <utility>
#include <vector>

namespace game::testing {

// The heroine's animations with the lengths the tests count on.
inline const AnimationLengths& heroineAnimations() {
    static const AnimationLengths lengths = {
        {"Idle2_EB", 1.0f},       {"Idle_EB", 0.5f},
        {"Idle", 0.5f},           {"Left", 1.0f},
        {"RIght", 1.0f},          {"Random", 1.0f},
        {"Tap_2", 1.5f},          {"Tap_3", 2.5f},
        {"Side_Run", 0.5f},       {"Left_To_Right_Lipsing", 4.5f},
        {"Side_Run_Happy", 0.5f}, {"Idle2_To_Left", 0.4f},
        {"Left_Idle_EB", 0.3f},   {"Left_Idle", 0.3f},
    };
    return lengths;
}

inline const AnimationLengths& catAnimations() {
    static const AnimationLengths lengths = {
        {"Run_EB", 0.5f}, {"Idle_Happy_EB", 0.6f}, {"Happy", 0.8f}, {"Idle", 0.5f}, {"Idle_EB", 0.4f},
    };
    return lengths;
}

// The common set-up of a title and opening-run test: the scene driver on a temporary pack with
// "Popup" (the heroine) and "Cat", one 300 × 800 body picture standing on the skeleton's origin and one
// animation per name lasting its length. Every other asset is missing, so pictures draw as placeholders.
class SceneTest : public SceneDriver {
  protected:
    SceneTest()
        : SceneDriver(ScenePack::Temporary, {{"Popup", heroineAnimations()}, {"Cat", catAnimations()}}) {}
};

} // namespace game::testing
