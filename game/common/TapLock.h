#pragma once
// TapLock: the scenes' way of ignoring taps for a while. A lock is a plain delay run on a chosen node
// (usually the background sprite); while any action runs on that node the scene's taps on game items
// are ignored. The level button and the pause popup are not affected.
#include "engine/core/Node.h"

namespace game {

class TapLock {
  public:
    TapLock() = default;
    explicit TapLock(eng::Node* holder) : holder_(holder) {}
    void setHolder(eng::Node* holder) { holder_ = holder; }

    // Taps are ignored for `seconds` from now (a lock still running is not shortened: both run).
    void lockFor(double seconds);
    // Any action runs on the holder.
    bool isLocked() const;

  private:
    eng::Node* holder_ = nullptr;
};

} // namespace game
