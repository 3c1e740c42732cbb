/*
 * Makes the renderer and the font cache on first use and keeps them for later calls. Without an
 * installed renderer, renderer() builds a software one of the director's window size and aborts if
 * it cannot, so its callers need no null check.
 */
#include "engine/render/Graphics.h"

#include "engine/core/Log.h"
#include "engine/render/FontCache.h"

#include <cmath>

namespace eng {

// Defined here because destroying fonts_ needs the complete FontCache type, which the header only
// forward-declares.
Graphics::Graphics() = default;

Graphics::~Graphics() {
    // Fonts and pictures go before the renderer they were drawn with.
    fonts_.reset();
    textures_.clear();
}

SdlRenderer& Graphics::renderer() {
    if (!renderer_) {
        Size design = Services::get().director().getWinSize();
        renderer_ = SdlRenderer::createSoftware(static_cast<int>(std::lround(design.width)),
                                                static_cast<int>(std::lround(design.height)), design);
        if (!renderer_) {
            log::error("Renderer", "no renderer can be made; nothing will be drawn");
            std::abort();
        }
    }
    return *renderer_;
}

void Graphics::setRenderer(std::unique_ptr<SdlRenderer> renderer) {
    renderer_ = std::move(renderer);
}

FontCache& Graphics::fonts() {
    if (!fonts_)
        fonts_ = std::make_unique<FontCache>();
    return *fonts_;
}

} // namespace eng
