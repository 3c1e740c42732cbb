/*
 * Keeps a texture that node trees are drawn into, and copies its pixels out to memory, a PNG file
 * or another texture. begin() pushes the texture onto the shared renderer's stack of targets and
 * end() pops it, with depth_ counting the pushes still open; visit() draws only in between.
 * Reading back pushes and pops the target by itself, so it needs no begin(). saveToFile() and
 * toTexture() both build on readPixels() and take an empty result as failure.
 */
#include "engine/render/RenderTexture.h"

#include "engine/render/PngWriter.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/render/Graphics.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace eng {

namespace {
// A file name for the writable folder: a plain name, never a path that could leave the folder.
bool isPlainFileName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name != "." && name != "..";
}
} // namespace

bool savePng(const std::string& path, const uint8_t* rgba, int width, int height) {
    std::string failure = writePngFile(path, rgba, width, height);
    if (!failure.empty())
        log::error("Image", failure);
    return failure.empty();
}

// Sizes below 1 become 1, so a successful read-back is never empty.
RenderTexture::RenderTexture(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
    setContentSize({static_cast<float>(width_), static_cast<float>(height_)});
    setAnchorPoint({0.5f, 0.5f});
    target_ = Texture::createRenderTarget(width_, height_);
    // What is drawn into the target is premultiplied by alpha (SDL blends into a transparent target).
    target_->premultiplied_ = true;
}

RenderTexture::~RenderTexture() {
    // A target left pushed would have the renderer go on drawing into a texture this object is
    // letting go.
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
    // Outside begin() and end() the clear opens and closes the target itself; inside, it leaves
    // the caller's pair open.
    bool outside = depth_ == 0;
    if (outside)
        begin();
    SDL_Renderer* sdl = Graphics::get().renderer().sdl();
    // Clamped before scaling, so 2.0 gives 255 instead of wrapping; 0.5 gives 127.5, rounded to
    // 128.
    auto channel = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    SDL_SetRenderDrawColor(sdl, channel(color.r), channel(color.g), channel(color.b), channel(color.a));
    SDL_RenderClear(sdl);
    target_->touch();
    if (outside)
        end();
}

void RenderTexture::begin() {
    SDL_Texture* device = this->device();
    if (!device) {
        log::error("RenderTexture", "cannot draw into a ", width_, "x", height_, " target: ", SDL_GetError());
        // depth_ stays as it was, so after a failed outermost begin() the matching visit() and
        // end() do nothing.
        return;
    }
    Graphics::get().renderer().pushTarget(device, width_, height_);
    target_->touch(); // what is drawn now changes the picture
    ++depth_;
}

void RenderTexture::visit(Node& node) {
    if (depth_ == 0)
        return;
    // The identity stands in for the parent's transform, so ancestors do not move the node here.
    // Its parent's opacity and colour still apply where cascading is on.
    Graphics::get().renderer().visit(node, AffineTransform::identity());
}

void RenderTexture::end() {
    // A surplus end() must not pop a target that someone else pushed.
    if (depth_ == 0)
        return;
    Graphics::get().renderer().popTarget();
    --depth_;
}

std::vector<uint8_t> RenderTexture::readPixels() const {
    // Widened before multiplying, so a large picture does not overflow int. Four bytes a pixel:
    // 256 × 128 takes 131072.
    std::vector<uint8_t> pixels(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    if (!readPixelsInto(pixels.data(), pixels.size()))
        return {};
    return pixels;
}

bool RenderTexture::readPixelsInto(uint8_t* pixels, size_t size) const {
    SDL_Texture* device = const_cast<RenderTexture*>(this)->device();
    if (!device)
        return false;
    SdlRenderer& renderer = Graphics::get().renderer();
    // The renderer reads from its current target, so this one is pushed for the read and popped
    // whether or not it succeeds. Pushing also carries out the drawing still pending.
    renderer.pushTarget(device, width_, height_);
    bool read = renderer.readPixelsInto(pixels, size);
    renderer.popTarget();
    return read;
}

std::string RenderTexture::saveToFile(const std::string& fileName) {
    Services* engine = Services::current();
    // The name and the folder are checked first, so a refused save costs no read-back.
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
    // The pixels come back with their colour already multiplied by alpha, and the new texture has
    // to say so.
    texture->setPremultipliedAlpha(true);
    return texture;
}

void RenderTexture::draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, Color3B color) {
    if (opacity == 0 || depth_ > 0)
        return; // a target is never drawn into itself
    Size size = getContentSize();
    // The whole target is stretched over the content size: a 200 × 100 target with a content size
    // of 100 × 50 shows at half size.
    renderer.addQuad(target_.get(), BlendMode::Premultiplied,
                     Rect(0, 0, static_cast<float>(width_), static_cast<float>(height_)), size, world,
                     {color.r, color.g, color.b, opacity});
}

} // namespace eng
