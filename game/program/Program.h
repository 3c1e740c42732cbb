#pragma once
// Program: the lollyvale program — a window for a child to play in, or a headless run that writes
// frames, journals and traces.
#include "engine/core/Math.h"

#include <string>

namespace game {

// Runs the program with its command line; returns the process exit code.
int runProgram(int argc, const char* const* argv);

// The colour of the bars beside the picture when the window's shape is not the game's: a calm shade
// of the pack at `assetDir` (of its board's meadow), or a fixed one without a pack.
eng::Color4B windowBarColour(const std::string& assetDir);

} // namespace game
