#pragma once
// What the mini-game tests share: the scene driver on a temporary pack whose task-popup heroine has
// animations of known lengths (every other asset is missing and draws as a placeholder).
#include "game/common/SceneDriver.h"
#include "game/minigames/CharacterPopup.h"
#include "game/minigames/MiniGameFrame.h"

namespace game::testing {

using MiniGameTest = SceneDriver;

} // namespace game::testing
