/*
 * Writes a file under a temporary name beside the final one and renames it into place once its
 * bytes are synced. A FreshFile goes from its constructor through write() or stream() to commit(),
 * which calls finish() itself; the open file is held by fd_ or, once stream() has succeeded, by
 * stream_, never by both. The first failure stays in error_ and makes finish() and commit() return
 * false, and the destructor then removes the temporary file. RunFile keeps such a file open as a
 * stream for output that grows, and writeWholeFile() takes all the steps in one call.
 */
#include "engine/core/FileWrite.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

namespace {

// The folder part as open() needs it: "a" gives ".", "/a" gives "/" and "/d/a" gives "/d".
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Six letters or digits no one can foresee (the operating system's randomness, not the game's).
std::string unforeseenSuffix() {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char raw[6] = {};
    if (::getrandom(raw, sizeof raw, 0) != static_cast<ssize_t>(sizeof raw)) {
        // Without randomness the exclusive creation below still never opens a planted file.
        auto mixed = static_cast<unsigned long long>(::getpid()) * 2654435761ull ^
                     static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(&raw));
        for (unsigned char& r : raw) {
            r = static_cast<unsigned char>(mixed);
            mixed = mixed * 6364136223846793005ull + 1442695040888963407ull;
        }
    }
    std::string suffix;
    // sizeof counts the closing NUL, so the divisor is 62 and the NUL is not picked; a byte of 200
    // gives index 14, "o".
    for (unsigned char r : raw)
        suffix += kLetters[r % (sizeof kLetters - 1)];
    return suffix;
}

// A rename changes the folder, so syncing the file alone does not make its new name last. Failure
// is not reported, as the file is already in place.
void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

FreshFile::FreshFile(std::string finalPath) : final_(std::move(finalPath)) {
    if (final_.empty()) {
        error_ = "no file name";
        return;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = final_ + ".tmp-" + unforeseenSuffix();
        int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            fd_ = fd;
            temporary_ = candidate;
            return;
        }
        // Only a name already taken is worth another try; other errors, such as a missing folder,
        // would meet the next name too.
        if (errno != EEXIST) {
            temporary_ = candidate;
            fail("cannot write " + candidate, errno);
            return;
        }
    }
    error_ = "cannot make a temporary file beside " + final_;
}

FreshFile::~FreshFile() {
    if (stream_)
        std::fclose(stream_);
    else if (fd_ >= 0)
        ::close(fd_);
    if (!committed_ && !temporary_.empty())
        ::unlink(temporary_.c_str());
}

void FreshFile::fail(const std::string& what, int why) {
    if (error_.empty())
        error_ = what + ": " + std::strerror(why);
}

bool FreshFile::write(const void* data, size_t size) {
    // Once the stream exists, bytes go through its buffer, so they stay in order with what the
    // caller printed to it.
    if (stream_) {
        if (std::fwrite(data, 1, size, stream_) != size) {
            fail("cannot write " + temporary_, errno);
            return false;
        }
        return true;
    }
    if (fd_ < 0)
        return false;
    const auto* from = static_cast<const uint8_t*>(data);
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd_, from + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write may take fewer bytes than asked, so the loop goes on from done. A result of 0
        // sets no errno and is reported as a full disk.
        if (n <= 0) {
            fail("cannot write " + temporary_, n < 0 ? errno : ENOSPC);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::FILE* FreshFile::stream() {
    if (!stream_ && fd_ >= 0) {
        // On success the stream owns the descriptor and fclose closes it, so fd_ is given up to
        // avoid closing it twice.
        stream_ = ::fdopen(fd_, "w");
        if (stream_)
            fd_ = -1;
        else
            fail("cannot write " + temporary_, errno);
    }
    return stream_;
}

bool FreshFile::finish() {
    if (finished_)
        return error_.empty();
    finished_ = true;
    if (!ok())
        return false;
    bool written = error_.empty();
    if (stream_) {
        // The flush comes before fsync, which covers only what the system has been given. ferror
        // also catches an earlier failed write by a user of stream().
        if (std::fflush(stream_) != 0 || std::ferror(stream_))
            written = false, fail("cannot write " + temporary_, errno);
        if (written && ::fsync(::fileno(stream_)) != 0)
            written = false, fail("cannot write " + temporary_, errno);
        // fclose stands first in the test so that it runs even after a failure; close below does
        // the same.
        if (std::fclose(stream_) != 0 && written)
            written = false, fail("cannot write " + temporary_, errno);
        stream_ = nullptr;
    } else {
        if (written && ::fsync(fd_) != 0)
            written = false, fail("cannot write " + temporary_, errno);
        if (::close(fd_) != 0 && written)
            written = false, fail("cannot write " + temporary_, errno);
        fd_ = -1;
    }
    return written;
}

bool FreshFile::commit() {
    if (committed_)
        return true;
    if (temporary_.empty() || !finish())
        return false;
    if (std::rename(temporary_.c_str(), final_.c_str()) != 0) {
        fail("cannot move " + temporary_ + " into place at " + final_, errno);
        return false;
    }
    committed_ = true;
    syncFolder(folderOf(final_));
    return true;
}

// Puts the file in place just as close() does, but the reason for a failure is lost; call close()
// to learn it.
RunFile::~RunFile() {
    std::string ignored;
    close(ignored);
}

bool RunFile::open(const std::string& path, std::string& error) {
    std::string ignored;
    close(ignored);
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        // A pipe with no reader is refused at once rather than waited for.
        int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        // Blocking is restored so that later writes wait for a slow reader instead of failing with
        // EAGAIN.
        if (fd >= 0) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            stream_ = ::fdopen(fd, "w");
            if (!stream_)
                ::close(fd);
        }
        if (!stream_)
            error = std::strerror(errno);
        return stream_ != nullptr;
    }
    fresh_ = std::make_unique<FreshFile>(path);
    stream_ = fresh_->ok() ? fresh_->stream() : nullptr;
    if (!stream_) {
        error = fresh_->error();
        fresh_.reset();
    }
    return stream_ != nullptr;
}

bool RunFile::close(std::string& error) {
    if (!stream_)
        return true;
    bool ok = true;
    if (fresh_) {
        // commit() closes the stream, which belongs to the FreshFile, so stream_ is only forgotten
        // afterwards, not closed again.
        ok = fresh_->commit();
        if (!ok)
            error = fresh_->error();
        fresh_.reset();
    } else {
        ok = std::fclose(stream_) == 0;
        if (!ok)
            error = std::strerror(errno);
    }
    stream_ = nullptr;
    return ok;
}

std::string writeWholeFile(const std::string& path, const void* bytes, size_t size) {
    FreshFile file(path);
    // With size 0 nothing is written and an empty file is put in place.
    if (file.ok() && file.write(bytes, size) && file.commit())
        return "";
    return file.error();
}

} // namespace eng
