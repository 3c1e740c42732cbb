/*
 * Guards a folder with a non-blocking flock on a descriptor kept open until destruction.
 */
#include "game/program/SingleInstance.h"

#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace game {

bool SingleInstance::acquire(const std::string& folder) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    fd_ = ::open((folder + "/lollyvale.lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0)
        return true;
    // LOCK_NB makes a lock held elsewhere fail at once instead of blocking the start.
    return ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

SingleInstance::~SingleInstance() {
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace game
