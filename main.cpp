// The lollyvale program.
#include "game/program/Program.h"

#if defined(__EMSCRIPTEN__)
#include "game/program/BrowserProgram.h"
#endif

// Passes the command line to one of two runners, chosen at compile time, and returns its status.
int main(int argc, char** argv) {
#if defined(__EMSCRIPTEN__)
    return game::runBrowserProgram(argc, argv);
#else
    return game::runProgram(argc, argv);
#endif
}
