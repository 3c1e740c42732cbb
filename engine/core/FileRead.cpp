/*
 * Checks and opens a file from outside under the size bound of its kind, then reads it whole into
 * a string. The OutsideFile constructor looks at the name, opens it and looks again at the
 * descriptor; fd_ is set only when all of that passes, and otherwise error_ holds the reason.
 * readAll() applies the bound once more to the bytes that arrive, and readOutsideFile() joins both
 * steps for a caller who wants only the content. Bounds and the names in messages come from the
 * one table, kKinds.
 */
#include "engine/core/FileRead.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

namespace {

constexpr uint64_t kKB = 1024;
constexpr uint64_t kMB = 1024 * kKB;

const char* typeName(mode_t mode) {
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISDIR(mode))
        return "a folder";
    return "not a plain file";
}

// Uses the largest unit that divides evenly, so the text is exact: 65536 gives "64 KB", 65537
// gives "65537 bytes".
std::string sizeText(uint64_t bytes) {
    if (bytes % kMB == 0)
        return std::to_string(bytes / kMB) + " MB";
    if (bytes % kKB == 0)
        return std::to_string(bytes / kKB) + " KB";
    return std::to_string(bytes) + " bytes";
}

std::string tooLarge(const std::string& path, FileKind kind) {
    return path + " is larger than a " + fileKindName(kind) + " file may be (" + sizeText(largestFile(kind)) +
           "); not read";
}

std::string notRegular(const std::string& path, mode_t mode) {
    return path + " is " + typeName(mode) + ", not a regular file; not read";
}

} // namespace

namespace {

// Each kind's name in messages and its bound, in the order of FileKind.
struct KindFacts {
    FileKind kind;
    const char* name;
    uint64_t largest;
};
constexpr KindFacts kKinds[] = {
    {FileKind::Picture, "picture", 64 * kMB},
    {FileKind::Sound, "sound", 8 * kMB},
    {FileKind::Music, "music", 32 * kMB},
    {FileKind::Particles, "particle", 1 * kMB},
    // a studio's largest skeleton is a few MB; a broken one far larger takes seconds to parse
    {FileKind::Skeleton, "skeleton", 8 * kMB},
    {FileKind::Atlas, "atlas", 4 * kMB},
    {FileKind::Settings, "settings", 1 * kMB},
    {FileKind::Configuration, "configuration", 64 * kKB},
    {FileKind::Journal, "journal", 64 * kMB},
    {FileKind::Font, "font", 32 * kMB},
    {FileKind::Catalogue, "text catalogue", 4 * kMB},
};

const KindFacts& factsOf(FileKind kind) {
    for (const KindFacts& facts : kKinds)
        if (facts.kind == kind)
            return facts;
    // A kind without a row gets the first one, named "picture" and bounded at 64 MB, so a new
    // FileKind needs its own row.
    return kKinds[0];
}

} // namespace

uint64_t largestFile(FileKind kind) {
    return factsOf(kind).largest;
}

const char* fileKindName(FileKind kind) {
    return factsOf(kind).name;
}

OutsideFile::OutsideFile(const std::string& path, FileKind kind) : kind_(kind), path_(path) {
    // The name is looked at first, so that a FIFO or a device is never opened at all.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // errno is kept first, as building the strings may change it. ENOTDIR, a plain file where
        // the path needs a folder, counts as missing too.
        int why = errno;
        error_ = why == ENOENT || why == ENOTDIR ? path + " is missing"
                                                 : path + " cannot be read: " + std::strerror(why);
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        error_ = notRegular(path, st.st_mode);
        return;
    }
    if (static_cast<uint64_t>(st.st_size) > largestFile(kind)) {
        error_ = tooLarge(path, kind);
        return;
    }
    // A FIFO put there since is opened without waiting, and then seen for what it is.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error_ = path + " cannot be read: " + std::strerror(errno);
        return;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error_ = notRegular(path, st.st_mode);
        ::close(fd);
        return;
    }
    if (static_cast<uint64_t>(st.st_size) > largestFile(kind)) {
        error_ = tooLarge(path, kind);
        ::close(fd);
        return;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
    size_ = static_cast<uint64_t>(st.st_size);
}

OutsideFile::~OutsideFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

int OutsideFile::release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
}

// Reads on from the descriptor's present position and does not seek back, so it is meant for one
// call.
bool OutsideFile::readAll(std::string& bytes) {
    bytes.clear();
    if (fd_ < 0)
        return false;
    uint64_t bound = largestFile(kind_);
    // The size looked at is only a hint: a file may grow or shrink as it is read (and some report none).
    bytes.resize(static_cast<size_t>(std::min<uint64_t>(size_, bound) + 1));
    // The spare byte lets the end be seen without growing: for size 100 the buffer holds 101, the
    // first read gives 100 and the next gives 0.
    size_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done > bound)
                break;
            // Growth stops at bound + 1, as one byte over is enough to refuse the file. A file
            // that reports size 0 goes from 1 to 4098 to 12292 bytes. Since done is at most bound
            // here, the buffer does grow, and read is not asked for 0 bytes, which would look like
            // the end.
            bytes.resize(static_cast<size_t>(std::min<uint64_t>(bound + 1, bytes.size() * 2 + 4096)));
        }
        ssize_t got = ::read(fd_, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error_ = path_ + " cannot be read: " + std::strerror(errno);
            bytes.clear();
            return false;
        }
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    if (done > bound) {
        error_ = tooLarge(path_, kind_);
        bytes.clear();
        return false;
    }
    bytes.resize(done);
    return true;
}

bool readOutsideFile(const std::string& path, FileKind kind, std::string& bytes, std::string& error,
                     bool* missing) {
    OutsideFile file(path, kind);
    // error() is only text, so absence is found by a second stat; errno is looked at only once
    // that stat has failed.
    if (missing) {
        struct stat st {};
        *missing = !file.ok() && ::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
    }
    if (!file.ok() || !file.readAll(bytes)) {
        error = file.error();
        // When ok() is false readAll() has not run, so the caller's old content is dropped here.
        bytes.clear();
        return false;
    }
    return true;
}

} // namespace eng
