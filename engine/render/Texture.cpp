/*
 * Keeps a picture's pixels in memory and brings them to one renderer at a time, either as an SDL
 * texture or as a premultiplied canvas copy for a renderer that composes with pixman. Creation and
 * uploads only change the memory copy and mark rows dirty; the next deviceTexture() or
 * canvasPicture() call moves the texture to the asking renderer, makes its copy if needed and
 * converts the dirty rows. Pixels read from a file may be dropped after that and are decoded again
 * on demand. The lazy steps are const and work on mutable fields, so even a read through pixels()
 * can wait for a decoder or read the file.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/PixmanCanvas.h"
#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

namespace eng {

namespace {
constexpr int kBytesPerPixel = 4;

// Widens before multiplying, as a large picture's byte count does not fit an int: 40000 × 40000 ×
// 4 is 6.4 billion. It also serves as an offset: byteCount(width, y) is where row y starts.
size_t byteCount(int width, int height) {
    return static_cast<size_t>(width) * static_cast<size_t>(height) * kBytesPerPixel;
}

// The checkered magenta and grey box that stands for a picture that cannot be shown.
void fillCheckers(uint8_t* pixels, int width, int height) {
    constexpr int square = 8;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Squares are 8 pixels wide, so (0, 0) gives 0 + 0, even, magenta, while (8, 0) gives
            // 1 + 0, odd, grey.
            bool magenta = ((x / square) + (y / square)) % 2 == 0;
            uint8_t* p = pixels + byteCount(width, y) + byteCount(x, 1);
            p[0] = magenta ? 255 : 40;
            p[1] = magenta ? 0 : 40;
            p[2] = magenta ? 255 : 40;
            p[3] = 255;
        }
}

bool allOpaque(const uint8_t* rgba, size_t pixelCount) {
    for (size_t i = 0; i < pixelCount; ++i)
        if (rgba[i * 4 + 3] != 255)
            return false;
    return true;
}

// Every pixel white at its opacity (what a tint may use as a mask alone), straight or premultiplied.
bool allWhite(const uint8_t* rgba, size_t pixelCount, bool premultiplied) {
    for (size_t i = 0; i < pixelCount; ++i, rgba += 4) {
        if (!premultiplied && rgba[3] == 0)
            continue; // nothing of it shows
        // A premultiplied white pixel holds its alpha in each colour channel: half-opaque white is
        // 128, 128, 128, 128, where the straight form is 255, 255, 255, 128.
        uint8_t white = premultiplied ? rgba[3] : 255;
        if (rgba[0] != white || rgba[1] != white || rgba[2] != white)
            return false;
    }
    return true;
}

// The box around the pixels that are not wholly transparent, a pixel wider on every side.
Rect visibleBoundsOf(const uint8_t* rgba, int width, int height) {
    // The box starts inside out, so the first visible pixel sets all sides and an x1 still at -1
    // means that nothing shows. With one visible pixel at (4, 6) in a 10 × 10 picture, the margin
    // widens it to columns 3 to 5 and rows 5 to 7, giving Rect(3, 5, 3, 3).
    int x0 = width, x1 = -1, y0 = height, y1 = -1;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba + byteCount(width, y);
        int first = -1, last = -1;
        for (int x = 0; x < width; ++x)
            if (row[x * 4 + 3] != 0) {
                first = x;
                break;
            }
        if (first < 0)
            continue;
        // Scans from the right and stops at `first` at the latest, which is known to be visible,
        // so `last` is always found.
        for (int x = width - 1; x >= first; --x)
            if (row[x * 4 + 3] != 0) {
                last = x;
                break;
            }
        x0 = std::min(x0, first), x1 = std::max(x1, last);
        y0 = std::min(y0, y), y1 = y;
    }
    if (x1 < 0)
        return Rect(0, 0, 0, 0);
    x0 = std::max(0, x0 - 1), y0 = std::max(0, y0 - 1);
    x1 = std::min(width - 1, x1 + 1), y1 = std::min(height - 1, y1 + 1);
    return Rect(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1),
                static_cast<float>(y1 - y0 + 1));
}

// Straight alpha from premultiplied pixels, for drawing with the ordinary blend equation.
void unpremultiplyRow(const uint8_t* in, uint8_t* out, int width) {
    for (int x = 0; x < width; ++x, in += 4, out += 4) {
        unsigned a = in[3];
        out[3] = static_cast<uint8_t>(a);
        // Adding a / 2 rounds to nearest: colour 64 at alpha 128 gives (16320 + 64) / 128 = 128.
        // The limit of 255 catches a colour larger than its alpha, and alpha 0 is handled apart to
        // avoid dividing by zero.
        for (int c = 0; c < 3; ++c)
            out[c] = a == 0 ? 0 : static_cast<uint8_t>(std::min(255u, (in[c] * 255u + a / 2) / a));
    }
}
} // namespace

// The owner was handed this raw pointer through adoptTexture(), so it is told before the object
// goes. After releaseDevice() both fields are null and neither step runs.
Texture::~Texture() {
    if (owner_)
        owner_->forgetTexture(this);
    if (device_)
        SDL_DestroyTexture(device_);
}

Ptr<Texture> Texture::createFromPixels(const uint8_t* pixels, int width, int height, PixelFormat) {
    if (width <= 0 || height <= 0)
        return nullptr;
    auto texture = make<Texture>();
    texture->width_ = width;
    texture->height_ = height;
    // Null pixels are accepted and give a fully transparent picture.
    if (pixels)
        texture->pixels_.assign(pixels, pixels + byteCount(width, height));
    else
        texture->pixels_.assign(byteCount(width, height), 0);
    texture->markDirty(0, height);
    return texture;
}

Ptr<Texture> Texture::createRenderTarget(int width, int height) {
    if (width <= 0 || height <= 0)
        return nullptr;
    auto texture = make<Texture>();
    texture->width_ = width;
    texture->height_ = height;
    // pixels_ stays empty here, and the refresh methods take that as "nothing uploaded" and start
    // the target transparent.
    texture->renderTarget_ = true;
    texture->markDirty(0, height);
    return texture;
}

bool Texture::upload(const uint8_t* pixels) {
    return uploadRows(pixels, 0, height_);
}

bool Texture::uploadRows(const uint8_t* pixels, int firstRow, int rowCount) {
    if (!pixels || width_ <= 0 || firstRow < 0 || rowCount < 0 || firstRow + rowCount > height_)
        return false;
    if (rowCount == 0)
        return true;
    // Must come before the copy: a partial upload keeps the other rows, which may still be with
    // the decoder or already released.
    restorePixels();
    if (pixels_.empty()) // a render target keeps no copy until it is uploaded to
        pixels_.assign(byteCount(width_, height_), 0);
    // Also keeps the refresh methods from releasing pixels_, since reading the file again would
    // bring back the old picture.
    fromFile_ = false; // the content is the caller's now, not the file's
    size_t rowBytes = byteCount(width_, 1);
    size_t offset = rowBytes * static_cast<size_t>(firstRow);
    // The pointers are equal when the caller passes the texture's own buffer, as returned by
    // pixels(); the bytes are then already in place and only need marking.
    if (pixels + offset != pixels_.data() + offset)
        std::memmove(pixels_.data() + offset, pixels + offset, rowBytes * static_cast<size_t>(rowCount));
    markDirty(firstRow, rowCount);
    return true;
}

void Texture::setPremultipliedAlpha(bool on) {
    if (premultiplied_ == on)
        return;
    premultiplied_ = on;
    markDirty(0, height_);
}

// Keeps one range that covers all rows waiting for upload. Rows 10 to 14 followed by rows 2 to 4
// become first row 2, count 13; the untouched rows between are sent again with unchanged content.
void Texture::markDirty(int firstRow, int rowCount) {
    touch();
    if (!deviceDirty_ || dirtyRowCount_ == 0) {
        dirtyFirstRow_ = firstRow;
        dirtyRowCount_ = rowCount;
    } else {
        int last = std::max(dirtyFirstRow_ + dirtyRowCount_, firstRow + rowCount);
        dirtyFirstRow_ = std::min(dirtyFirstRow_, firstRow);
        dirtyRowCount_ = last - dirtyFirstRow_;
    }
    deviceDirty_ = true;
}

Ptr<Texture> Texture::createFromFile(const std::string& path) {
    std::shared_ptr<DecodedPicture> picture = decodePicture(path);
    if (picture->rgba.empty())
        return nullptr;
    auto texture = make<Texture>();
    texture->width_ = picture->width;
    texture->height_ = picture->height;
    // The bytes are moved out of the decoded picture rather than copied, so its size is read
    // first.
    texture->pixels_ = std::move(picture->rgba);
    texture->markDirty(0, texture->height_);
    texture->path_ = path;
    texture->fromFile_ = true;
    return texture;
}

Ptr<Texture> Texture::createDecoding(const std::string& path, int width, int height, PendingPicture pixels) {
    auto texture = make<Texture>();
    texture->width_ = width;
    texture->height_ = height;
    texture->path_ = path;
    texture->fromFile_ = true;
    texture->pending_ = std::move(pixels);
    texture->markDirty(0, height);
    return texture;
}

// Blocks until the decoder delivers, then empties pending_ so that later calls return at once. The
// size given to createDecoding() is already in use by callers, so a picture of any other size
// counts as unreadable.
void Texture::awaitPixels() const {
    if (!pending_.valid())
        return;
    std::shared_ptr<DecodedPicture> picture = pending_.get();
    pending_ = {};
    if (picture && !picture->rgba.empty() && picture->width == width_ && picture->height == height_) {
        pixels_ = std::move(picture->rgba);
        return;
    }
    // Its header promised a picture the rest of the file does not hold: the checkered box, at its size.
    log::warn("Texture", "unreadable picture ", path_, "; showing a placeholder");
    // Besides informing callers, this flag keeps the checkered pixels from being released, as the
    // file could not give them back.
    placeholder_ = true;
    pixels_.assign(byteCount(width_, height_), 0);
    fillCheckers(pixels_.data(), width_, height_);
}

Ptr<Texture> Texture::createPlaceholder() {
    std::vector<uint8_t> pixels(byteCount(kPlaceholderSize, kPlaceholderSize));
    fillCheckers(pixels.data(), kPlaceholderSize, kPlaceholderSize);
    auto texture = createFromPixels(pixels.data(), kPlaceholderSize, kPlaceholderSize);
    texture->placeholder_ = true;
    return texture;
}

SDL_Texture* Texture::deviceTexture() {
    Services* engine = Services::current();
    if (!engine)
        return nullptr;
    return deviceTexture(engine->extension<Graphics>().renderer());
}

const uint8_t* Texture::pixels() const {
    restorePixels();
    return pixels_.data();
}

// Makes pixels_ usable again after a release by decoding the file on the spot. The size must still
// match, because width_ and height_ determine every row offset and the device copy's size.
void Texture::restorePixels() const {
    awaitPixels();
    if (!pixelsReleased_)
        return;
    pixelsReleased_ = false;
    Ptr<Texture> again = createFromFile(path_);
    if (again && again->width_ == width_ && again->height_ == height_)
        pixels_ = std::move(again->pixels_);
    else
        pixels_.assign(byteCount(width_, height_),
                       0); // the file changed under us: show nothing rather than crash
}

// Forgets the renderer the texture lived on, if another: it is brought to `renderer` from its pixels.
bool Texture::moveToRenderer(SdlRenderer& renderer) {
    if (owner_ == &renderer)
        return false;
    // The refresh methods wait for a decoder but do not reread a released file, so the pixels have
    // to be back before the whole picture is marked dirty for the new renderer.
    restorePixels();
    if (owner_)
        owner_->forgetTexture(this);
    if (device_)
        SDL_DestroyTexture(device_);
    device_ = nullptr;
    owner_ = nullptr;
    canvasPixels_ = {};
    markDirty(0, height_);
    return true;
}

SDL_Texture* Texture::deviceTexture(SdlRenderer& renderer) {
    if (renderer.usesPixman())
        return nullptr; // its pictures are composed from canvasPicture()
    moveToRenderer(renderer);
    if (!device_) {
        int access = renderTarget_ ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC;
        device_ = SDL_CreateTexture(renderer.sdl(), renderer.textureFormat(), access, width_, height_);
        if (!device_)
            return nullptr;
        SDL_SetTextureScaleMode(device_, SDL_ScaleModeLinear);
        // Set only once the texture exists: after a failed creation owner_ stays null and the next
        // call tries again.
        owner_ = &renderer;
        renderer.adoptTexture(this);
        // A new device texture holds none of the picture, so all rows are due, whatever range was
        // dirty before.
        markDirty(0, height_);
    }
    if (deviceDirty_ && !refreshDevice())
        return nullptr;
    return device_;
}

CanvasPicture Texture::canvasPicture(SdlRenderer& renderer) {
    if (!renderer.usesPixman())
        return {};
    moveToRenderer(renderer);
    // Empty on first use and after a change of renderer. One 32-bit value is kept per pixel, hence
    // the pitch of width × 4 bytes returned below.
    if (canvasPixels_.empty()) {
        canvasFormat_ = renderer.pictureFormat();
        canvasPixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
        owner_ = &renderer;
        renderer.adoptTexture(this);
        markDirty(0, height_);
    }
    if (deviceDirty_)
        refreshCanvas();
    // The result points into canvasPixels_ without owning it, so it must not be used after the
    // texture is destroyed or moves to another renderer.
    return {canvasPixels_.data(), width_, height_, width_ * kBytesPerPixel, canvasFormat_, white_, version_};
}

// What the renderer's fast paths need to know of rows just uploaded: are they opaque, and where in a
// whole picture are pixels that show.
void Texture::analyseRows(const uint8_t* first) {
    bool rowsOpaque = !renderTarget_ && allOpaque(first, static_cast<size_t>(width_) * dirtyRowCount_);
    // A partial upload can take the opaque mark away but not give it: opaque rows put into a
    // picture not known to be opaque say nothing of the others. Only an upload of the full height
    // can set it, and white_ follows the same rule.
    opaque_ = rowsOpaque && (opaque_ || dirtyRowCount_ == height_);
    bool rowsWhite =
        !renderTarget_ && allWhite(first, static_cast<size_t>(width_) * dirtyRowCount_, premultiplied_);
    white_ = rowsWhite && (white_ || dirtyRowCount_ == height_);
    // The tight box is found only when a file's whole picture arrives; otherwise it falls back to
    // the full size, which cannot cut off newly uploaded pixels.
    visible_ = Rect(0, 0, static_cast<float>(width_), static_cast<float>(height_));
    if (!renderTarget_ && dirtyRowCount_ == height_ && fromFile_)
        visible_ = visibleBoundsOf(first, width_, height_);
}

// A picture file's pixels are let go once the renderer holds them: they are kept once.
void Texture::refreshCanvas() {
    awaitPixels();
    if (renderTarget_ && pixels_.empty()) { // nothing uploaded: it starts transparent
        std::fill(canvasPixels_.begin(), canvasPixels_.end(), 0u);
    } else if (dirtyRowCount_ > 0) {
        size_t pitch = byteCount(width_, 1);
        const uint8_t* first = pixels_.data() + pitch * static_cast<size_t>(dirtyFirstRow_);
        analyseRows(first);
        for (int y = 0; y < dirtyRowCount_; ++y)
            PixmanCanvas::packRow(first + pitch * static_cast<size_t>(y),
                                  canvasPixels_.data() + static_cast<size_t>(width_) * (dirtyFirstRow_ + y),
                                  width_, canvasFormat_, premultiplied_);
        // Released only when the file can give the same pixels again, which excludes uploaded
        // content and placeholders. This has to follow the analysis and packing, which read from
        // pixels_.
        if (fromFile_ && !renderTarget_ && !placeholder_) {
            pixels_.clear();
            pixels_.shrink_to_fit();
            pixelsReleased_ = true;
        }
    }
    deviceDirty_ = false;
    dirtyRowCount_ = 0;
}

bool Texture::refreshDevice() {
    awaitPixels();
    if (renderTarget_ && pixels_.empty()) { // nothing to upload: it starts transparent
        if (owner_)
            owner_->clearTarget(device_);
        deviceDirty_ = false;
        dirtyRowCount_ = 0;
        return true;
    }
    int pitch = static_cast<int>(byteCount(width_, 1));
    SDL_Rect rows{0, dirtyFirstRow_, width_, dirtyRowCount_};
    const uint8_t* first = pixels_.data() + static_cast<size_t>(pitch) * static_cast<size_t>(dirtyFirstRow_);
    int result = 0;
    if (dirtyRowCount_ > 0) {
        analyseRows(first);
        // The real format is asked from the texture, since the renderer chose it at creation; RGBA
        // is the starting value and needs no conversion.
        Uint32 format = SDL_PIXELFORMAT_RGBA32;
        SDL_QueryTexture(device_, &format, nullptr, nullptr, nullptr);
        size_t bytes = static_cast<size_t>(pitch) * static_cast<size_t>(dirtyRowCount_);
        std::vector<uint8_t> converted;
        const uint8_t* source = first;
        // Conversion goes through a temporary buffer, leaving pixels_ premultiplied for later
        // uploads and readers.
        if (premultiplied_) {
            converted.resize(bytes);
            for (int y = 0; y < dirtyRowCount_; ++y)
                unpremultiplyRow(first + static_cast<size_t>(pitch) * y,
                                 converted.data() + static_cast<size_t>(pitch) * y, width_);
            source = converted.data();
        }
        if (format != SDL_PIXELFORMAT_RGBA32) { // the output's own layout: SDL's fastest copies
            // The same pitch is used for input and output, so the device format has to take four
            // bytes per pixel as well.
            std::vector<uint8_t> inFormat(bytes);
            SDL_ConvertPixels(width_, dirtyRowCount_, SDL_PIXELFORMAT_RGBA32, source, pitch, format,
                              inFormat.data(), pitch);
            converted = std::move(inFormat);
            source = converted.data();
        }
        result = SDL_UpdateTexture(device_, &rows, source, pitch);
    }
    deviceDirty_ = false;
    dirtyRowCount_ = 0;
    // As in refreshCanvas(), but also requires that SDL accepted the rows; after a failed update
    // the memory copy is kept.
    if (result == 0 && fromFile_ && !renderTarget_ && !placeholder_) {
        pixels_.clear();
        pixels_.shrink_to_fit();
        pixelsReleased_ = true;
    }
    return result == 0;
}

void Texture::releaseDevice() {
    // The pixels are read again when they are next needed, not here: a window that closes would
    // otherwise decode every picture it showed while it still holds them all.
    device_ = nullptr;
    // With no owner, the next use passes through moveToRenderer(), which restores released pixels
    // before the upload.
    owner_ = nullptr;
    canvasPixels_ = {};
    markDirty(0, height_);
}

} // namespace eng
