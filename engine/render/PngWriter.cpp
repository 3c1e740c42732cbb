/*
 * Encodes RGBA pixels to PNG in memory, then writes the bytes to a file that takes its final name
 * only once complete. writePngFile() does all of it on the calling thread and returns the reason
 * for a failure as text. PngWriter runs it on its own thread, which leaves that text in
 * `failure_`; joining the thread is what makes it ready to read.
 */
#include "engine/render/PngWriter.h"

#include "engine/core/FileWrite.h"

#include <SDL.h>
#include <SDL_image.h>

namespace eng {

namespace {
// A stream that gathers what is written into memory, so that the file itself is written, synced and
// closed here, where every failure (a full disk) is seen.
size_t gather(SDL_RWops* stream, const void* data, size_t size, size_t count) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(stream->hidden.unknown.data1);
    const auto* from = static_cast<const uint8_t*>(data);
    bytes->insert(bytes->end(), from, from + size * count);
    return count;
}
Sint64 gatheredSize(SDL_RWops* stream) {
    return static_cast<Sint64>(static_cast<std::vector<uint8_t>*>(stream->hidden.unknown.data1)->size());
}
// The offset is ignored: bytes are only ever appended, so the position is always the end.
Sint64 gatheredEnd(SDL_RWops* stream, Sint64, int) {
    return gatheredSize(stream);
}
// Frees the stream alone; the gathered bytes belong to the caller of encodePng().
int dropGathered(SDL_RWops* stream) {
    SDL_FreeRW(stream);
    return 0;
}

bool encodePng(SDL_Surface* surface, std::vector<uint8_t>& bytes) {
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream)
        return false;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = &bytes;
    stream->write = gather;
    stream->size = gatheredSize;
    stream->seek = gatheredEnd;
    stream->close = dropGathered;
    // The 1 has SDL_image close the stream when it is done, which calls dropGathered().
    return IMG_SavePNG_RW(surface, stream, 1) == 0 && !bytes.empty();
}

} // namespace

std::string writePngFile(const std::string& path, const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0 || path.empty())
        return "nothing to write to " + path;
    // The surface borrows `rgba` without copying it, so the pixels must outlive the encoding;
    // SDL_FreeSurface leaves them alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return "cannot save " + path + ": " + SDL_GetError();
    std::vector<uint8_t> png;
    bool encoded = encodePng(surface, png);
    SDL_FreeSurface(surface);
    if (!encoded)
        return "cannot save " + path + ": " + IMG_GetError();
    FreshFile file(path);
    if (!file.ok() || !file.write(png.data(), png.size()) || !file.finish())
        return "cannot write the picture " + path + " (" + file.error() + ")";
    if (!file.commit())
        return "cannot move the picture into place at " + path + " (" + file.error() + ")";
    return "";
}

PngWriter::~PngWriter() {
    if (thread_.joinable())
        thread_.join();
}

void PngWriter::start(std::string path, std::vector<uint8_t> rgba, int width, int height) {
    // Assigning over a std::thread that is still joinable ends the program, and the earlier write
    // may still be setting `failure_`.
    wait();
    started_ = true;
    failure_.clear();
    // The thread owns the path and pixels, so the caller may go on at once; it also uses `this`,
    // which is why the destructor joins.
    thread_ = std::thread([this, path = std::move(path), rgba = std::move(rgba), width, height] {
        failure_ = writePngFile(path, rgba.data(), width, height);
        // SDL keeps its error text per thread and cleans up by itself only for threads it created.
        SDL_TLSCleanup();
    });
}

const std::string& PngWriter::wait() {
    if (thread_.joinable())
        thread_.join();
    return failure_;
}

} // namespace eng
