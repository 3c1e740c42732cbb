// Journals written by hand: any text gives a journal or a message naming the line, never a crash.
#include "engine/app/Journal.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Journal journal;
    std::string error;
    eng::Journal::parse(std::string(reinterpret_cast<const char*>(data), size), journal, error);
    return 0;
}
