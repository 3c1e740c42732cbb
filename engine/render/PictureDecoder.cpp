#include "engine/render/PictureDecoder.h"

#include "engine/core/FileRead.h"
#include "engine/core/Threads.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <unistd.h>

namespace eng {

namespace {

// The whole file, or nothing when it is not a regular file or larger than any picture file the game reads.
std::vector<uint8_t> readWholeFile(const std::string& path) {
    std::string text, error;
    if (!readOutsideFile(path, FileKind::Picture, text, error))
        return {};
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Up to `count` bytes from the start of a picture file (a header); what was read.
size_t readFileStart(const std::string& path, uint8_t* into, size_t count) {
    OutsideFile file(path, FileKind::Picture);
    if (!file.ok())
        return 0;
    size_t done = 0;
    while (done < count) {
        ssize_t got = ::read(file.fd(), into + done, count - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<size_t>(got);
    }
    return done;
}

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t be32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

bool fitsInt(uint32_t w, uint32_t h, int& width, int& height) {
    if (w == 0 || h == 0 || w > INT32_MAX || h > INT32_MAX)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// The size in a PNG's header chunk.
bool pngSize(const uint8_t* bytes, size_t size, int& width, int& height) {
    if (size < 24 || std::memcmp(bytes, kPngSignature, 8) != 0 || std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return false;
    return fitsInt(be32(bytes + 16), be32(bytes + 20), width, height);
}

// The size in a JPEG's frame header: the markers are walked from the start up to the first one that
// starts a frame.
bool jpegSize(const uint8_t* bytes, size_t size, int& width, int& height) {
    if (size < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return false;
    size_t at = 2;
    while (at + 4 <= size) {
        if (bytes[at] != 0xFF)
            return false;
        uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // markers without a length
            at += 2;
            continue;
        }
        size_t length = (static_cast<size_t>(bytes[at + 2]) << 8) | bytes[at + 3];
        if (length < 2)
            return false;
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7 || at + 9 > size)
                return false;
            uint32_t h = (static_cast<uint32_t>(bytes[at + 5]) << 8) | bytes[at + 6];
            uint32_t w = (static_cast<uint32_t>(bytes[at + 7]) << 8) | bytes[at + 8];
            return fitsInt(w, h, width, height);
        }
        at += 2 + length;
    }
    return false;
}

bool pictureSize(const uint8_t* bytes, size_t size, int& width, int& height) {
    return pngSize(bytes, size, width, height) || jpegSize(bytes, size, width, height);
}

// Every chunk of a PNG must lie within the file, up to its end chunk: the system's decoder does not
// always stop on a chunk that runs past the end of a cut-off file.
bool pngChunksFit(const std::vector<uint8_t>& bytes) {
    size_t at = 8;
    while (at + 12 <= bytes.size()) {
        uint32_t length = (static_cast<uint32_t>(bytes[at]) << 24) |
                          (static_cast<uint32_t>(bytes[at + 1]) << 16) |
                          (static_cast<uint32_t>(bytes[at + 2]) << 8) | bytes[at + 3];
        if (length > bytes.size() - at - 12)
            return false;
        if (std::memcmp(&bytes[at + 4], "IEND", 4) == 0)
            return true;
        at += 12 + length;
    }
    return false;
}

// Pictures are PNG (and JPEG, for a studio's photographs); other decoders never see outside bytes.
SDL_Surface* loadPngOrJpeg(const std::string& path) {
    std::vector<uint8_t> bytes = readWholeFile(path);
    if (bytes.size() < 8 || bytes.size() > static_cast<size_t>(INT32_MAX))
        return nullptr;
    bool png = std::memcmp(bytes.data(), kPngSignature, 8) == 0;
    if (png && !pngChunksFit(bytes))
        return nullptr;
    // The decoders would make room for the whole size the header gives before they read a pixel.
    int width = 0, height = 0;
    if (!pictureSize(bytes.data(), bytes.size(), width, height) || !isWithinPictureBound(width, height))
        return nullptr;
    SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!memory)
        return nullptr;
    SDL_Surface* surface = nullptr;
    if (png)
        surface = IMG_LoadPNG_RW(memory);
    else if (IMG_isJPG(memory))
        surface = IMG_LoadJPG_RW(memory);
    SDL_RWclose(memory);
    return surface;
}

} // namespace

std::shared_ptr<DecodedPicture> decodePicture(const std::string& path) {
    auto picture = std::make_shared<DecodedPicture>();
    SDL_Surface* loaded = loadPngOrJpeg(path);
    if (!loaded)
        return picture;
    // Most pictures decode as RGBA already; only others are converted (every copy of a large picture costs).
    SDL_Surface* rgba = loaded;
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (!rgba)
            return picture;
    }
    if (rgba->w > 0 && rgba->h > 0 && SDL_LockSurface(rgba) == 0) {
        size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
        const auto* first = static_cast<const uint8_t*>(rgba->pixels);
        if (static_cast<size_t>(rgba->pitch) == rowBytes) {
            picture->rgba.assign(first, first + rowBytes * static_cast<size_t>(rgba->h));
        } else {
            picture->rgba.reserve(rowBytes * static_cast<size_t>(rgba->h));
            for (int y = 0; y < rgba->h; ++y) {
                const uint8_t* row = first + static_cast<size_t>(rgba->pitch) * static_cast<size_t>(y);
                picture->rgba.insert(picture->rgba.end(), row, row + rowBytes);
            }
        }
        picture->width = rgba->w;
        picture->height = rgba->h;
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    return picture;
}

bool readPngSize(const std::string& path, int& width, int& height) {
    uint8_t header[24];
    size_t got = readFileStart(path, header, sizeof header);
    int w = 0, h = 0;
    if (!pngSize(header, got, w, h) || w > 16384 || h > 16384)
        return false;
    width = w;
    height = h;
    return true;
}

bool readPictureSize(const std::string& path, int& width, int& height, bool* isPng) {
    uint8_t start[24];
    size_t got = readFileStart(path, start, sizeof start);
    if (isPng)
        *isPng = pngSize(start, got, width, height);
    if (got >= 2 && start[0] == 0xFF && start[1] == 0xD8) {
        // A JPEG's frame header follows its other headers (a photograph's may be long); 256 kB holds
        // them. Only a JPEG's are read so far: a scene of a hundred PNGs reads a hundred small headers.
        std::vector<uint8_t> header(256 * 1024);
        got = readFileStart(path, header.data(), header.size());
        return jpegSize(header.data(), got, width, height);
    }
    return pictureSize(start, got, width, height);
}

PictureDecoder::PictureDecoder(int threads) {
    for (int i = 0; i < threads; ++i)
        threads_.emplace_back([this] { work(); });
}

PictureDecoder::~PictureDecoder() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& thread : threads_)
        thread.join();
}

PendingPicture PictureDecoder::decode(const std::string& path) {
    if (threads_.empty()) { // decoded by the first wait on it: decodeNext() or the pixels' first use
        PendingPicture later =
            std::async(std::launch::deferred, [path] { return decodePicture(path); }).share();
        ++asked_;
        waiting_.push_back(later);
        return later;
    }
    std::packaged_task<std::shared_ptr<DecodedPicture>()> task([path] { return decodePicture(path); });
    PendingPicture result = task.get_future().share();
    ++asked_;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(task));
    }
    wake_.notify_one();
    return result;
}

bool PictureDecoder::decodeNext() {
    if (waiting_.empty())
        return false;
    PendingPicture next = std::move(waiting_.front());
    waiting_.pop_front();
    next.wait();
    return true;
}

void PictureDecoder::work() {
    // SDL keeps state per thread (the error text a damaged picture leaves); a thread SDL did not make
    // must hand it back before it ends.
    struct ReleaseSdlThreadState {
        ~ReleaseSdlThreadState() { SDL_TLSCleanup(); }
    } release;
    runBehindMainLoop();
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty())
            return; // stopping, and nothing is left to decode
        auto task = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        task();
        lock.lock();
    }
}

} // namespace eng
