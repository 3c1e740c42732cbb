// The lollyvale program.
#include "game/app/Program.h"

int main(int argc, char** argv) {
    return game::runProgram(argc, argv);
}
