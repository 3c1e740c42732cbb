#pragma once
// PngWriter: writes one picture as a PNG file on a thread of its own, so that the frame that asks for
// it does not wait for the compression (tens of milliseconds for a window-sized picture). The file is
// written beside its path and renamed over it, so a reader sees the earlier picture or the new one,
// whole. The writing thread logs nothing and releases SDL's per-thread state when it ends; wait() is
// the one place that learns how it went.
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace eng {

class PngWriter {
  public:
    PngWriter() = default;
    ~PngWriter();
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    // Starts writing `rgba` (width × height, straight alpha, top row first) to `path`. One write per
    // writer; a second start waits for the first.
    void start(std::string path, std::vector<uint8_t> rgba, int width, int height);
    bool isStarted() const { return started_; }
    // Waits for the write to end: "" when the file is in place, else why it is not.
    const std::string& wait();

  private:
    std::thread thread_;
    std::string failure_;
    bool started_ = false;
};

// Writes RGBA pixels as a PNG through a temporary file and a rename, without logging (any thread):
// "" on success, else the reason.
std::string writePngFile(const std::string& path, const uint8_t* rgba, int width, int height);

} // namespace eng
