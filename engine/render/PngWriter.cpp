#include "engine/render/PngWriter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

namespace eng {

std::string writePngFile(const std::string& path, const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0 || path.empty())
        return "nothing to write to " + path;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return "cannot save " + path + ": " + SDL_GetError();
    std::string temporary = path + ".partial";
    bool written = IMG_SavePNG(surface, temporary.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!written) {
        std::string why = "cannot write " + temporary + ": " + IMG_GetError();
        std::remove(temporary.c_str());
        return why;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return "cannot move the picture into place at " + path;
    }
    return "";
}

PngWriter::~PngWriter() {
    if (thread_.joinable())
        thread_.join();
}

void PngWriter::start(std::string path, std::vector<uint8_t> rgba, int width, int height) {
    wait();
    started_ = true;
    failure_.clear();
    thread_ = std::thread([this, path = std::move(path), rgba = std::move(rgba), width, height] {
        failure_ = writePngFile(path, rgba.data(), width, height);
        SDL_TLSCleanup();
    });
}

const std::string& PngWriter::wait() {
    if (thread_.joinable())
        thread_.join();
    return failure_;
}

} // namespace eng
