#pragma once
// CCTexture2DMutable: a texture that keeps its pixels in memory, so that single pixels can be read and
// written there and the picture shown again once the writing is done.
//
// Pixels are RGBA 8888 (bytes red, green, blue, alpha), rows of pixels-wide pixels, row 0 first; the
// caller that shows the texture decides which way up row 0 is drawn. A point addresses the pixel
// (⌊x⌋, ⌊y⌋). A point with a negative coordinate, or at or beyond the content size, is outside: it reads
// as (0, 0, 0, 0) and is never written. Writes change only the memory copy; apply() shows them, sending
// only the rows written since the last upload.
//
// Ownership: initWithData takes the buffer by moving it in (no copy) when it succeeds; when it fails the
// buffer stays with the caller, untouched.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <vector>

namespace game {

class CCTexture2DMutable : public eng::Ref {
  public:
    static eng::Ptr<CCTexture2DMutable> create() { return eng::make<CCTexture2DMutable>(); }

    // Makes the shown texture from `data` (at least pixelsWide × pixelsHigh × 4 bytes), uploading it once,
    // and keeps `data` as the pixels. False, with `data` left to the caller, when a size is 0, the buffer is
    // too small or the texture cannot be made.
    bool initWithData(std::vector<uint8_t>&& data, eng::PixelFormat format, unsigned pixelsWide,
                      unsigned pixelsHigh, eng::Size contentSize);

    // The colour at the point; (0, 0, 0, 0) outside or without pixels.
    eng::Color4B pixelAt(eng::Vec2 point) const;
    // Writes the colour at the point and marks the texture dirty; false (and nothing marked) outside or
    // without pixels.
    bool setPixelAt(eng::Vec2 point, eng::Color4B colour);
    // Replaces all the pixels by `data` (at least as large as the pixels), taken without copying, as if every
    // pixel had been written: dirty until apply. False, with `data` left to the caller, without pixels or
    // when `data` is too small.
    bool replaceData(std::vector<uint8_t>&& data);
    // The pixels, for a pass that writes every one of them in place: all rows count as written (dirty
    // until apply). Null without pixels.
    uint8_t* pixelsToRewrite();
    // Shows what has been written: uploads the rows changed since the last upload and clears dirty.
    void apply();

    bool isDirty() const { return dirty_; }
    bool hasPixelData() const { return !data_.empty(); }
    // The pixels in memory (null without pixels).
    const uint8_t* data() const { return data_.empty() ? nullptr : data_.data(); }
    // What a sprite shows; null until initWithData succeeds.
    const eng::Ptr<eng::Texture>& getTexture() const { return texture_; }

    unsigned getPixelsWide() const { return pixelsWide_; }
    unsigned getPixelsHigh() const { return pixelsHigh_; }
    eng::Size getContentSize() const { return initialSize_; }
    eng::Size getInitialSize() const { return initialSize_; }
    eng::PixelFormat getInitialFormat() const { return initialFormat_; }
    int getBytesPerPixel() const { return bytesPerPixel_; }

  private:
    // The byte offset of the pixel at the point, or false when the point is outside.
    bool offsetOf(eng::Vec2 point, size_t& offset) const;
    void markRowChanged(unsigned row);

    eng::Ptr<eng::Texture> texture_;
    std::vector<uint8_t> data_;
    unsigned pixelsWide_ = 0, pixelsHigh_ = 0;
    eng::Size initialSize_;
    eng::PixelFormat initialFormat_ = eng::PixelFormat::RGBA8888;
    int bytesPerPixel_ = 0;
    bool dirty_ = false;
    // Rows [changedRowsBegin_, changedRowsEnd_) were written since the last upload.
    unsigned changedRowsBegin_ = 0, changedRowsEnd_ = 0;
};

} // namespace game
