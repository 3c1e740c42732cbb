#include "engine/render/RenderTexture.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/render/Graphics.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace eng {

namespace {
// A file name for the writable folder: a plain name, never a path that could leave the folder.
bool isPlainFileName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name != "." && name != "..";
}
} // namespace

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
Sint64 gatheredEnd(SDL_RWops* stream, Sint64, int) {
    return gatheredSize(stream);
}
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
    return IMG_SavePNG_RW(surface, stream, 1) == 0 && !bytes.empty();
}

bool writeWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    bool ok = done == bytes.size() && ::fsync(fd) == 0;
    int why = errno;
    if (::close(fd) != 0 && ok)
        return false;
    errno = why;
    return ok;
}
} // namespace

bool savePng(const std::string& path, const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0 || path.empty())
        return false;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log::error("Image", "cannot save ", path, ": ", SDL_GetError());
        return false;
    }
    std::vector<uint8_t> png;
    bool encoded = encodePng(surface, png);
    SDL_FreeSurface(surface);
    if (!encoded) {
        log::error("Image", "cannot save ", path, ": ", IMG_GetError());
        return false;
    }
    std::string temporary = path + ".partial";
    if (!writeWholeFile(temporary, png)) {
        log::error("Image", "cannot write the picture ", path, ": ", std::strerror(errno));
        std::remove(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        log::error("Image", "cannot move the picture into place at ", path);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

RenderTexture::RenderTexture(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
    setContentSize({static_cast<float>(width_), static_cast<float>(height_)});
    setAnchorPoint({0.5f, 0.5f});
    target_ = Texture::createFromPixels(nullptr, width_, height_);
    target_->renderTarget_ = true;
    // What is drawn into the target is premultiplied by alpha (SDL blends into a transparent target).
    target_->premultiplied_ = true;
}

RenderTexture::~RenderTexture() {
    while (depth_ > 0)
        end();
}

SDL_Texture* RenderTexture::device() {
    SdlRenderer& renderer = Graphics::get().renderer();
    SDL_Texture* device = target_->deviceTexture(renderer);
    if (device)
        SDL_SetTextureBlendMode(device, SDL_BLENDMODE_BLEND);
    return device;
}

void RenderTexture::clear(Color4F color) {
    bool outside = depth_ == 0;
    if (outside)
        begin();
    SDL_Renderer* sdl = Graphics::get().renderer().sdl();
    auto channel = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    SDL_SetRenderDrawColor(sdl, channel(color.r), channel(color.g), channel(color.b), channel(color.a));
    SDL_RenderClear(sdl);
    if (outside)
        end();
}

void RenderTexture::begin() {
    SDL_Texture* device = this->device();
    if (!device) {
        log::error("RenderTexture", "cannot draw into a ", width_, "x", height_, " target: ", SDL_GetError());
        return;
    }
    Graphics::get().renderer().pushTarget(device, width_, height_);
    ++depth_;
}

void RenderTexture::visit(Node& node) {
    if (depth_ == 0)
        return;
    Graphics::get().renderer().visit(node, AffineTransform::identity());
}

void RenderTexture::end() {
    if (depth_ == 0)
        return;
    Graphics::get().renderer().popTarget();
    --depth_;
}

std::vector<uint8_t> RenderTexture::readPixels() const {
    SDL_Texture* device = const_cast<RenderTexture*>(this)->device();
    if (!device)
        return {};
    SdlRenderer& renderer = Graphics::get().renderer();
    renderer.pushTarget(device, width_, height_);
    std::vector<uint8_t> pixels = renderer.readPixels();
    renderer.popTarget();
    return pixels;
}

std::string RenderTexture::saveToFile(const std::string& fileName) {
    Services* engine = Services::current();
    if (!isPlainFileName(fileName)) {
        log::error("RenderTexture", "refusing to save a picture as \"", fileName,
                   "\": not a plain file name");
        return "";
    }
    if (!engine || engine->dataDir().empty()) {
        log::error("RenderTexture", "no writable folder; ", fileName, " is not saved");
        return "";
    }
    std::vector<uint8_t> pixels = readPixels();
    if (pixels.empty()) {
        log::error("RenderTexture", "nothing to save as ", fileName);
        return "";
    }
    std::string path = engine->dataDir() + "/" + fileName;
    return savePng(path, pixels.data(), width_, height_) ? path : "";
}

Ptr<Texture> RenderTexture::toTexture() const {
    std::vector<uint8_t> pixels = readPixels();
    if (pixels.empty())
        return nullptr;
    Ptr<Texture> texture = Texture::createFromPixels(pixels.data(), width_, height_);
    texture->setPremultipliedAlpha(true);
    return texture;
}

void RenderTexture::draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, Color3B color) {
    if (opacity == 0 || depth_ > 0)
        return; // a target is never drawn into itself
    Size size = getContentSize();
    renderer.addQuad(target_.get(), BlendMode::Premultiplied,
                     Rect(0, 0, static_cast<float>(width_), static_cast<float>(height_)), size, world,
                     {color.r, color.g, color.b, opacity});
}

} // namespace eng
