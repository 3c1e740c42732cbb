#pragma once
// Texture: pixels the renderer can draw, in RGBA 8888 (byte order R, G, B, A).
//
// Made from a picture file (through the TextureCache) or from raw pixels. A texture made from raw
// pixels can be uploaded again from a buffer, whole or only some rows, for pictures that change while
// they are shown (the painter).
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/PictureDecoder.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class SdlRenderer;
struct CanvasPicture;

enum class PixelFormat { RGBA8888 };

class Texture : public Ref {
  public:
    ~Texture() override;

    // A texture holding a copy of `pixels` (width × height × 4 bytes, rows top to bottom); null when
    // the size is not positive.
    static Ptr<Texture> createFromPixels(const uint8_t* pixels, int width, int height,
                                         PixelFormat format = PixelFormat::RGBA8888);
    // Replaces the whole content from a buffer of the texture's size.
    bool upload(const uint8_t* pixels);
    // Replaces rows [firstRow, firstRow + rowCount) from the same rows of a full-size buffer.
    bool uploadRows(const uint8_t* pixels, int firstRow, int rowCount);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    PixelFormat getPixelFormat() const { return PixelFormat::RGBA8888; }
    // The picture file it came from ("" for raw pixels).
    const std::string& getPath() const { return path_; }
    // False while the picture's pixels are still being decoded.
    bool isDecoded() const {
        return !pending_.valid() || pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    // True for the checkered box shown in place of a missing picture.
    bool isPlaceholder() const {
        awaitPixels();
        return placeholder_;
    }
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    // True when every pixel is fully opaque (known once the pixels have reached the device); such a
    // picture is drawn with blending off.
    bool isOpaque() const { return opaque_; }
    // The part of the picture that is not wholly transparent, in pixels (origin top-left, a pixel of
    // margin kept for filtering); the whole picture until its pixels have reached the device.
    const Rect& visibleBounds() const { return visible_; }
    // Changes whenever the content may have changed (an upload, a draw into a render texture).
    uint32_t contentVersion() const { return version_; }
    // True while the device does not yet hold the current pixels (an upload is due before drawing).
    bool needsUpload(const SdlRenderer& renderer) const {
        return owner_ != &renderer || (!device_ && canvasPixels_.empty()) || deviceDirty_;
    }

    // Renderer side: the device texture on the engine's renderer, created on first use and brought up
    // to date with the last upload; null when there is no renderer.
    SDL_Texture* deviceTexture();
    // The device texture on a given renderer (a texture lives on one renderer at a time).
    SDL_Texture* deviceTexture(SdlRenderer& renderer);
    // Renderer side, where frames are composed on the processor: the premultiplied pixels in the
    // renderer's picture format, made on first use and brought up to date with the last upload
    // (only the rows uploaded since); invalid when there is no room for them.
    CanvasPicture canvasPicture(SdlRenderer& renderer);
    // The CPU copy of the pixels (kept so that frames can be drawn by any renderer).
    // A picture file's copy is let go once the device holds the picture, and read again from the file
    // when it is needed (a new renderer, a reader of the pixels).
    const uint8_t* pixels() const;

    // Used by the texture cache.
    static Ptr<Texture> createFromFile(const std::string& path);
    static Ptr<Texture> createPlaceholder();
    // A picture whose size is known and whose pixels are being decoded; they are waited for when first
    // needed. A picture that then cannot be read shows the checkered box.
    static Ptr<Texture> createDecoding(const std::string& path, int width, int height, PendingPicture pixels);
    // Side of the checkered placeholder, in pixels.
    static constexpr int kPlaceholderSize = 64;

    // A texture that is drawn into (render textures): transparent when its device texture is made, and
    // without a copy of its pixels in memory (they live on the device only).
    static Ptr<Texture> createRenderTarget(int width, int height);

    // Marks the pixels as premultiplied by alpha (render-texture content); drawing takes that into account.
    void setPremultipliedAlpha(bool on);

    Texture() = default;

  private:
    friend class SdlRenderer;
    friend class RenderTexture;
    void markDirty(int firstRow, int rowCount);
    void touch() { ++version_; }
    void releaseDevice(); // the renderer is going away: forget the device texture without destroying it
    bool refreshDevice();
    void refreshCanvas();
    void analyseRows(const uint8_t* first);
    bool moveToRenderer(SdlRenderer& renderer);
    void restorePixels() const;
    void awaitPixels() const;

    int width_ = 0, height_ = 0;
    std::string path_;
    mutable bool placeholder_ = false;
    bool premultiplied_ = false;
    bool renderTarget_ = false; // the device texture is drawn into (render textures)
    mutable std::vector<uint8_t> pixels_;
    bool fromFile_ = false; // the pixels can be read again from path_
    mutable bool pixelsReleased_ = false;
    mutable PendingPicture pending_;
    SDL_Texture* device_ = nullptr;
    SdlRenderer* owner_ = nullptr;
    std::vector<uint32_t> canvasPixels_; // the composing renderer's copy (premultiplied)
    uint32_t canvasFormat_ = 0;
    bool deviceDirty_ = true;
    bool opaque_ = false;
    bool white_ = false; // every pixel white at its opacity
    Rect visible_;
    uint32_t version_ = 0;
    int dirtyFirstRow_ = 0, dirtyRowCount_ = 0;
};

} // namespace eng
