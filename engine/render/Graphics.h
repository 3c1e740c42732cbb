#pragma once
// Graphics: the drawing services of one engine (renderer, texture cache, fonts), hung on the Engine.
//
// Reach it with Graphics::get(). Until a front end installs a renderer (the desktop window does), the
// first use creates SDL's software renderer on an in-memory surface of the design size, so drawing,
// render textures and frame capture work with no display at all.
#include "engine/core/Services.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TextureCache.h"

#include <memory>

namespace eng {

class FontCache;

class Graphics : public Services::Extension {
  public:
    Graphics();
    ~Graphics() override;

    // The graphics of the current engine (aborts when there is no engine).
    static Graphics& get() { return Services::get().extension<Graphics>(); }

    // The renderer in use; created headless on first use when none was installed.
    SdlRenderer& renderer();
    bool hasRenderer() const { return renderer_ != nullptr; }
    // Installs the renderer the front end draws with; textures move to it on their next use.
    void setRenderer(std::unique_ptr<SdlRenderer> renderer);

    TextureCache& textures() { return textures_; }
    FontCache& fonts();

  private:
    std::unique_ptr<SdlRenderer> renderer_; // first member: destroyed last, after every texture
    TextureCache textures_;
    std::unique_ptr<FontCache> fonts_;
};

} // namespace eng
