/*
 * The holder's running actions are the lock itself; with no holder, nothing is locked.
 */
#include "game/common/TapLock.h"

#include "engine/core/Action.h"

namespace game {

void TapLock::lockFor(double seconds) {
    if (holder_)
        holder_->runAction(eng::delay(seconds));
}

bool TapLock::isLocked() const {
    return holder_ && holder_->getNumberOfRunningActions() > 0;
}

} // namespace game
