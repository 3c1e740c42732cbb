#pragma once
// IdleReminder: what a scene says when the child has done nothing for a while.
//
// A repeating tick, every 1.0 s after a first delay, scheduled on the scene's layer under the key
// "isGameIdle". Each tick remembers the count c, then adds 1; when c reaches the scene's reminding
// tick, the reminder speaks and the count starts again from 0. With a first delay d and reminding
// tick k, the first reminder comes d + k s after the start and then every k + 1 s. A touch stops it;
// the touch's end starts it again from 0 with a first delay of 1.0 s.
#include "engine/core/Node.h"

#include <functional>

namespace game {

class IdleReminder {
  public:
    static constexpr float kDelayAfterTouch = 1.0f;

    // `owner` carries the schedule (the reminder dies with it); `remindingTick` is the count read on
    // the tick that reminds; `remind` speaks.
    IdleReminder(eng::Node* owner, int remindingTick, std::function<void()> remind)
        : owner_(owner), remindingTick_(remindingTick), remind_(std::move(remind)) {}

    void start(float firstDelay);
    void stop();
    // The end of a touch: count from 0, first tick after 1.0 s.
    void restartAfterTouch();
    // One tick (the schedule calls it; public so that the scene's isGameIdle can be it).
    void tick();
    int tickCount() const { return ticks_; }
    void resetCount() { ticks_ = 0; }

  private:
    eng::Node* owner_;
    int remindingTick_;
    std::function<void()> remind_;
    int ticks_ = 0;
};

} // namespace game
