// The stream form of FileRead, for the libraries that read a file as they go; apart from the rest so
// that a tool without SDL can read files the same way.
#include "engine/core/FileRead.h"

#include <SDL_rwops.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace eng {

SDL_RWops* openOutsideStream(const std::string& path, FileKind kind, std::string& error) {
    OutsideFile file(path, kind);
    if (!file.ok()) {
        error = file.error();
        return nullptr;
    }
    std::FILE* stream = ::fdopen(file.fd(), "rb");
    if (!stream) {
        error = path + " cannot be read: " + std::strerror(errno);
        return nullptr;
    }
    file.release();
    SDL_RWops* rw = SDL_RWFromFP(stream, SDL_TRUE);
    if (!rw) {
        std::fclose(stream);
        error = path + " cannot be read";
    }
    return rw;
}

} // namespace eng
