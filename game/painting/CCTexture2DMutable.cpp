/*
 * Keeps an RGBA pixel buffer in memory beside the texture made from it, so that pixels can be read
 * and written without touching the texture. initWithData must succeed first; until then reads give
 * transparent black and writes are refused. Single reads and writes go through offsetOf, which
 * turns a point into a byte offset or rejects it. Writers widen one range of changed rows, and
 * apply uploads that range and empties it.
 */
#include "game/painting/CCTexture2DMutable.h"

#include <algorithm>
#include <climits>

namespace {
constexpr int kRgba8888BytesPerPixel = 4;

int bytesPerPixelOf(eng::PixelFormat format) {
    switch (format) {
    case eng::PixelFormat::RGBA8888:
        return kRgba8888BytesPerPixel;
    }
    // Zero marks a format without a known pixel size; initWithData refuses it before it touches
    // anything.
    return 0;
}

// Inside [0, limit) and addressable; written so that NaN is outside too.
bool isInside(float coordinate, float limit) {
    return coordinate >= 0 && coordinate < limit;
}
} // namespace

namespace game {

bool CCTexture2DMutable::initWithData(std::vector<uint8_t>&& data, eng::PixelFormat format,
                                      unsigned pixelsWide, unsigned pixelsHigh, eng::Size contentSize) {
    int bytesPerPixel = bytesPerPixelOf(format);
    // The INT_MAX limits keep the casts to int below from overflowing.
    if (bytesPerPixel == 0 || pixelsWide == 0 || pixelsHigh == 0 || pixelsWide > INT_MAX ||
        pixelsHigh > INT_MAX)
        return false;
    // Widened to size_t before multiplying, so the product is not computed in 32-bit unsigned
    // where size_t is wider. A 1100 × 770 picture needs 3,388,000 bytes.
    size_t needed = static_cast<size_t>(pixelsWide) * pixelsHigh * static_cast<size_t>(bytesPerPixel);
    if (data.size() < needed)
        return false;
    eng::Ptr<eng::Texture> texture = eng::Texture::createFromPixels(data.data(), static_cast<int>(pixelsWide),
                                                                    static_cast<int>(pixelsHigh), format);
    if (!texture)
        return false;

    // Members change only from here on, after the last check, so a failed call leaves both the
    // earlier state and the caller's buffer as they were.
    texture_ = texture;
    data_ = std::move(data);
    pixelsWide_ = pixelsWide;
    pixelsHigh_ = pixelsHigh;
    bytesPerPixel_ = bytesPerPixel;
    initialSize_ = contentSize;
    initialFormat_ = format;
    dirty_ = false;
    changedRowsBegin_ = changedRowsEnd_ = 0;
    return true;
}

bool CCTexture2DMutable::offsetOf(eng::Vec2 point, size_t& offset) const {
    if (data_.empty())
        return false;
    // The pixel size bounds the point as well: a content size larger than the pixels never addresses
    // memory past a row or past the buffer.
    float width = std::min(initialSize_.width, static_cast<float>(pixelsWide_));
    float height = std::min(initialSize_.height, static_cast<float>(pixelsHigh_));
    if (!isInside(point.x, width) || !isInside(point.y, height))
        return false;
    auto x = static_cast<size_t>(point.x), y = static_cast<size_t>(point.y);
    // With rows 1100 pixels wide, point (2.7, 3.2) becomes x = 2, y = 3 and offset (1100 · 3 + 2)
    // · 4 = 13208.
    offset = (static_cast<size_t>(pixelsWide_) * y + x) * static_cast<size_t>(bytesPerPixel_);
    return true;
}

eng::Color4B CCTexture2DMutable::pixelAt(eng::Vec2 point) const {
    size_t offset = 0;
    if (!offsetOf(point, offset))
        return {0, 0, 0, 0};
    const uint8_t* p = &data_[offset];
    return {p[0], p[1], p[2], p[3]};
}

bool CCTexture2DMutable::setPixelAt(eng::Vec2 point, eng::Color4B colour) {
    size_t offset = 0;
    if (!offsetOf(point, offset))
        return false;
    uint8_t* p = &data_[offset];
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
    p[3] = colour.a;
    dirty_ = true;
    // offsetOf has already ruled out a negative or NaN y, so this cast is defined and gives the
    // row just written.
    markRowChanged(static_cast<unsigned>(point.y));
    return true;
}

// Equal bounds mean that no row is waiting. Writing rows 5 and then 9 gives [5, 10): the untouched
// rows between them are uploaded too, in exchange for keeping a single range.
void CCTexture2DMutable::markRowChanged(unsigned row) {
    if (changedRowsBegin_ == changedRowsEnd_) {
        changedRowsBegin_ = row;
        changedRowsEnd_ = row + 1;
        return;
    }
    changedRowsBegin_ = std::min(changedRowsBegin_, row);
    changedRowsEnd_ = std::max(changedRowsEnd_, row + 1);
}

bool CCTexture2DMutable::replaceData(std::vector<uint8_t>&& data) {
    size_t needed = static_cast<size_t>(pixelsWide_) * pixelsHigh_ * static_cast<size_t>(bytesPerPixel_);
    if (data_.empty() || data.size() < needed)
        return false;
    data_ = std::move(data);
    dirty_ = true;
    changedRowsBegin_ = 0;
    changedRowsEnd_ = pixelsHigh_;
    return true;
}

uint8_t* CCTexture2DMutable::pixelsToRewrite() {
    if (data_.empty())
        return nullptr;
    dirty_ = true;
    changedRowsBegin_ = 0;
    changedRowsEnd_ = pixelsHigh_;
    return data_.data();
}

void CCTexture2DMutable::apply() {
    if (data_.empty() || !texture_)
        return;
    // Every write to the pixels marks its rows, so the rows marked are all that differ from the last upload.
    if (changedRowsEnd_ > changedRowsBegin_)
        texture_->uploadRows(data_.data(), static_cast<int>(changedRowsBegin_),
                             static_cast<int>(changedRowsEnd_ - changedRowsBegin_));
    changedRowsBegin_ = changedRowsEnd_ = 0;
    dirty_ = false;
}

} // namespace game
