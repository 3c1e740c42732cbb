#pragma once
// SingleInstance: a second copy of the game started while one runs (a child clicking the icon twice)
// says so and stops. The lock is a file in the data folder, held for as long as the object lives and
// let go by the system when the process ends, however it ends.
#include <string>

namespace game {

class SingleInstance {
  public:
    SingleInstance() = default;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    ~SingleInstance();

    // False when another copy holds the lock of `folder`. A folder that cannot be written guards nothing:
    // true, and the game goes on.
    bool acquire(const std::string& folder);

  private:
    int fd_ = -1;
};

} // namespace game
