// Journal files written by hand: any bytes, read as the game reads a journal (within its bounds), give a
// journal or a message naming the line, never a crash.
#include "engine/app/Journal.h"
#include "FuzzInput.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Journal journal;
    std::string error;
    eng::Journal::load(fuzzing::writeInput(data, size, ".journal"), journal, error);
    return 0;
}
