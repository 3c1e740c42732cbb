// The lollyvale program.
#include "game/program/Program.h"

int main(int argc, char** argv) {
    return game::runProgram(argc, argv);
}
