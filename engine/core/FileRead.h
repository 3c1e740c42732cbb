#pragma once
// FileRead: the one way the engine and the game read a file from outside (the pack, the data folder,
// the configuration, a journal).
//
// Rules:
// - Only a regular file is read, after links are resolved: a FIFO, a device, a socket or a folder is
//   refused at once, by name, and nothing ever waits for a writer (the file is opened non-blocking, and
//   what was opened is checked again, so a file swapped after the look is refused too).
// - Every kind of file has a size bound, all of them here (docs/asset-formats.md lists the same). A file
//   above its kind's bound is refused whole; a file that grows past it while it is read is refused too.
// - Nothing is logged here: the caller writes its one line, with the reason given, and goes on as it
//   does for a missing file.
#include <cstdint>
#include <string>

struct SDL_RWops;

namespace eng {

enum class FileKind {
    Picture,
    Sound,
    Music,
    Particles,
    Skeleton,
    Atlas,
    Settings,
    Configuration,
    Journal,
    Font,
    Catalogue
};

// The largest file of a kind that is read, in bytes.
uint64_t largestFile(FileKind kind);
// "picture", "sound", ...: for messages.
const char* fileKindName(FileKind kind);

// An open, checked file: a regular file within its kind's bound. Closes itself.
class OutsideFile {
  public:
    // Opens `path` for reading; ok() tells whether it may be read, error() why not.
    OutsideFile(const std::string& path, FileKind kind);
    ~OutsideFile();
    OutsideFile(const OutsideFile&) = delete;
    OutsideFile& operator=(const OutsideFile&) = delete;

    bool ok() const { return fd_ >= 0; }
    const std::string& error() const { return error_; }
    uint64_t size() const { return size_; }
    // The open descriptor (-1 when not ok()), still owned by this file.
    int fd() const { return fd_; }
    // Reads the whole file (at most its bound); false, with the reason in error(), when it cannot.
    bool readAll(std::string& bytes);
    // Hands the descriptor to the caller, who closes it.
    int release();

  private:
    int fd_ = -1;
    FileKind kind_;
    std::string path_;
    std::string error_;
    uint64_t size_ = 0;
};

// The whole of a file; false, with a reason that names the file, when it is missing, not a regular
// file, above its bound or unreadable. `missing` (when given) tells a file that is not there at all.
bool readOutsideFile(const std::string& path, FileKind kind, std::string& bytes, std::string& error,
                     bool* missing = nullptr);
// The same file as a stream for a library that reads as it goes (music, fonts); the stream closes the
// file. Null, with the reason, when the file may not be read.
SDL_RWops* openOutsideStream(const std::string& path, FileKind kind, std::string& error);

} // namespace eng
