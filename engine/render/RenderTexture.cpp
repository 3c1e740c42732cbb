/*
 * Draws nodes into a texture of its own, which can then be shown as a node, read back, saved as a
 * PNG or turned into a separate texture. Drawing goes between begin() and end(), which push and
 * pop the target on the shared renderer; `depth_` counts the pushes still open. visit() does
 * nothing outside such a pair, and draw() does nothing inside one. The target's pixels are
 * premultiplied, and draw() and toTexture() both pass that on.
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
    // "shot.png" passes; "a/shot.png", "..", and the empty name do not.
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

// A size of zero or less becomes 1, so the target has at least one pixel.
RenderTexture::RenderTexture(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
    setContentSize({static_cast<float>(width_), static_cast<float>(height_)});
    setAnchorPoint({0.5f, 0.5f});
    target_ = Texture::createRenderTarget(width_, height_);
    // What is drawn into the target is premultiplied by alpha (SDL blends into a transparent target).
    target_->premultiplied_ = true;
}

RenderTexture::~RenderTexture() {
    // Pops targets left open, so the renderer does not go on drawing into a texture whose owner is
    // gone.
    while (depth_ > 0)
        end();
}

void RenderTexture::clear(Color4F color) {
    bool outside = depth_ == 0;
    if (outside)
        begin();
    // Clamps, then rounds to the nearest step: 0.5 gives 128, 1.7 gives 255.
    auto channel = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    Graphics::get().renderer().clearCurrent(
        {channel(color.r), channel(color.g), channel(color.b), channel(color.a)});
    target_->touch();
    if (outside)
        end();
}

void RenderTexture::begin() {
    if (!Graphics::get().renderer().pushTarget(*target_)) {
        // `depth_` stays as it was, so after a failed outermost begin() the visit() and end() that
        // follow do nothing and no target of someone else's is popped.
        log::error("RenderTexture", "cannot draw into a ", width_, "x", height_, " target: ", SDL_GetError());
        return;
    }
    target_->touch(); // what is drawn now changes the picture
    ++depth_;
}

void RenderTexture::visit(Node& node) {
    if (depth_ == 0)
        return;
    // Starting from the identity places the node by its own transform within the target, without
    // those of its parents in the scene.
    Graphics::get().renderer().visit(node, AffineTransform::identity());
}

void RenderTexture::end() {
    if (depth_ == 0)
        return;
    Graphics::get().renderer().popTarget();
    --depth_;
}

std::vector<uint8_t> RenderTexture::readPixels() const {
    std::vector<uint8_t> pixels(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    if (!readPixelsInto(pixels.data(), pixels.size()))
        return {};
    return pixels;
}

bool RenderTexture::readPixelsInto(uint8_t* pixels, size_t size) const {
    SdlRenderer& renderer = Graphics::get().renderer();
    // Pushes the target for itself, so it works inside or outside begin() and end(), and pops it
    // whether or not the read succeeds. `depth_` is not involved.
    if (!renderer.pushTarget(*target_))
        return false;
    bool read = renderer.readPixelsInto(pixels, size);
    renderer.popTarget();
    return read;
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
    // An empty result means the read failed, as a target of at least 1 × 1 gives four bytes or
    // more.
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
    // The pixels read back are already multiplied by their alpha; without this mark, blending
    // would apply it again and darken soft edges.
    texture->setPremultipliedAlpha(true);
    return texture;
}

void RenderTexture::draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, Color3B color) {
    if (opacity == 0 || depth_ > 0)
        return; // a target is never drawn into itself
    Size size = getContentSize();
    // The source is always the whole target, while the size drawn is the content size, which may
    // have been changed since the constructor set it.
    renderer.addQuad(target_.get(), BlendMode::Premultiplied,
                     Rect(0, 0, static_cast<float>(width_), static_cast<float>(height_)), size, world,
                     {color.r, color.g, color.b, opacity});
}

} // namespace eng
