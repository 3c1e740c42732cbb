#pragma once
// PictureDecoder: decodes picture files on a few threads of its own, so that a scene that asks for
// forty pictures in its first frame does not stall that frame. The size of a PNG is read from its
// header at once; its pixels arrive later and are waited for only when they are first needed (the
// first draw, which a transition usually puts a few frames later). A decoder of no threads decodes
// on the asking thread instead: a picture waits until the main loop calls decodeNext() for it (a few
// per frame, within the frame's time) or until its pixels are first needed.
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng {

struct DecodedPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // empty when the file could not be read
};
using PendingPicture = std::shared_future<std::shared_ptr<DecodedPicture>>;

// The largest picture the game decodes: no side beyond 4096 pixels (64 MB of pixels at most; the
// screen is 768 × 1024 design points and the pack's largest picture is far smaller). A larger picture is
// never decoded; it shows the small placeholder. Picture files above their bound (FileRead) are not read.
constexpr int kLargestPictureSide = 4096;
inline bool isWithinPictureBound(int width, int height) {
    return width > 0 && height > 0 && width <= kLargestPictureSide && height <= kLargestPictureSide;
}

// Reads a picture file into RGBA rows, top row first; empty rgba when it cannot, or when its header
// gives a size beyond the bound (it is then not decoded).
std::shared_ptr<DecodedPicture> decodePicture(const std::string& path);
// The size a PNG file's header gives; false for anything else.
bool readPngSize(const std::string& path, int& width, int& height);
// The size a PNG or JPEG file's header gives, whatever it is; false when the file has no such header.
// `isPng`, when given, tells whether it was a PNG's.
bool readPictureSize(const std::string& path, int& width, int& height, bool* isPng = nullptr);

class PictureDecoder {
  public:
    // `threads` 0: no threads; the pictures wait for decodeNext() or their first use.
    explicit PictureDecoder(int threads);
    // Decodes what it was given, then stops its threads.
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    PendingPicture decode(const std::string& path);
    // How many decodes were asked for since the start.
    size_t decodesAsked() const { return asked_; }
    // Without threads: decodes the oldest waiting picture; false when none waits.
    bool decodeNext();

  private:
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::packaged_task<std::shared_ptr<DecodedPicture>()>> queue_;
    bool stopping_ = false;
    size_t asked_ = 0; // only the asking thread counts
    std::vector<std::thread> threads_;
    std::deque<PendingPicture> waiting_; // without threads: asked for, not decoded yet
};

} // namespace eng
