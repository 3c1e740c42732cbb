#pragma once
// Helpers of the tests that look at what a window or a screen shows: a game of one flat colour,
// colours that match within the rounding of a blend, colours in a failure message, and pixels saved as
// PNG for a look.
#include "engine/app/Application.h"
#include "engine/app/Engine.h"
#include "engine/core/Math.h"
#include "engine/render/LayerColor.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <string>

namespace testpixels {

// A first scene of one flat colour over the whole design area.
class FlatGame : public eng::Application {
  public:
    bool applicationDidFinishLaunching() override {
        auto scene = eng::Scene::create();
        scene->addChild(eng::LayerColor::create(kPicture, 768, 1024));
        eng::Engine::get().director().runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    static constexpr eng::Color4B kPicture{214, 64, 128, 255};
};

inline bool near(eng::Color4B a, eng::Color4B b) {
    return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

inline std::string shown(eng::Color4B c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// Saves width × height 32-bit pixels of the SDL pixel format `format` as a PNG file.
inline bool savePng(const void* pixels, int width, int height, Uint32 format, const std::string& png) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<void*>(pixels), width, height, 32, width * 4, format);
    bool saved = surface && IMG_SavePNG(surface, png.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

} // namespace testpixels
