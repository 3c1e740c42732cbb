#pragma once
// FileWrite: how the game writes a file (settings, the candy picture, a trace, a journal) so that a
// reader sees the old file or the new one, whole, and a link planted in the folder is never written
// through.
//
// Rules:
// - The content goes to a temporary file made fresh beside the final name (a new name, created
//   exclusively, never opened through a link), with the mode of a new user file (0666 less the umask).
// - commit() syncs it and renames it over the final name: a link standing there is replaced, its
//   target is left as it was. A temporary file that is not committed is removed.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace eng {

class FreshFile {
  public:
    // Makes the temporary file beside `finalPath`; ok() tells whether it was made, error() why not.
    explicit FreshFile(std::string finalPath);
    ~FreshFile();
    FreshFile(const FreshFile&) = delete;
    FreshFile& operator=(const FreshFile&) = delete;

    bool ok() const { return fd_ >= 0 || stream_ != nullptr; }
    const std::string& error() const { return error_; }
    const std::string& temporaryPath() const { return temporary_; }
    const std::string& finalPath() const { return final_; }

    // Appends bytes; false (with the reason) when the disk takes less.
    bool write(const void* data, size_t size);
    bool write(const std::string& text) { return write(text.data(), text.size()); }
    // The file as a buffered stream, for writers that write as they go; the file keeps it.
    std::FILE* stream();
    // Syncs and closes the temporary file, leaving it beside the final name.
    bool finish();
    // finish(), then the rename into place and a sync of the folder.
    bool commit();

  private:
    void fail(const std::string& what, int why);

    std::string final_;
    std::string temporary_;
    std::string error_;
    int fd_ = -1;
    std::FILE* stream_ = nullptr;
    bool finished_ = false;
    bool committed_ = false;
};

// A file a run writes as it goes (a trace, a journal) at a path the user gave: through a FreshFile put in
// place when it closes, or, when the path names a device or a pipe (which cannot be replaced), straight
// into it.
class RunFile {
  public:
    RunFile() = default;
    ~RunFile();
    RunFile(const RunFile&) = delete;
    RunFile& operator=(const RunFile&) = delete;

    // False, with the reason in `error`, when the file cannot be written.
    bool open(const std::string& path, std::string& error);
    std::FILE* stream() const { return stream_; }
    bool isOpen() const { return stream_ != nullptr; }
    // Flushes and puts the file in place; false, with the reason, when a byte did not reach it.
    bool close(std::string& error);

  private:
    std::unique_ptr<FreshFile> fresh_;
    std::FILE* stream_ = nullptr; // the fresh file's, or a device's of its own
};

// The whole of `bytes` as the file at `path`, through a FreshFile; "" when it is in place, else why not.
std::string writeWholeFile(const std::string& path, const void* bytes, size_t size);

} // namespace eng
