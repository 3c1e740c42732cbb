#pragma once
// Program: the lollyvale program — a window for a child to play in, or a headless run that writes
// frames, journals and traces.
namespace game {

// Runs the program with its command line; returns the process exit code.
int runProgram(int argc, const char* const* argv);

} // namespace game
