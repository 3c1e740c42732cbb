/*
 * Counts ticks of a schedule kept on the owner, and calls the reminder from the tick that finds
 * the count high enough.
 */
#include "game/common/IdleReminder.h"

namespace game {

namespace {
const char* const kIdleKey = "isGameIdle";
constexpr float kTickInterval = 1.0f;
} // namespace

// Leaves the count alone, so stop() followed by start() goes on from the old count.
void IdleReminder::start(float firstDelay) {
    owner_->schedule([this](float) { tick(); }, kIdleKey, kTickInterval, eng::Node::kRepeatForever,
                     firstDelay);
}

void IdleReminder::stop() {
    owner_->unschedule(kIdleKey);
}

void IdleReminder::restartAfterTouch() {
    ticks_ = 0;
    start(kDelayAfterTouch);
}

void IdleReminder::tick() {
    int count = ticks_++;
    if (count >= remindingTick_) {
        if (remind_)
            remind_();
        ticks_ = 0;
    }
}

} // namespace game
