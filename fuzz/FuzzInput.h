#pragma once
// Writes a fuzz input to a file of its own, for loaders that read files by path.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace fuzzing {

inline std::string writeInput(const uint8_t* data, size_t size, const char* suffix) {
    std::string path = "/tmp/lollyvale-fuzz-" + std::to_string(::getpid()) + suffix;
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

} // namespace fuzzing
