#pragma once
// Autoplay: the game playing itself, as a child would, through taps and drags only. It looks at the
// running screen every quarter of a second and, when the screen takes input, asks it what a child
// would do next (GameLayer::autoplayMove); the screen answers on these hands, which hand the touches
// to the Director on the frames they belong to, so it plays the same in a window and headless.
//
// Like a child it errs now and then, at a seeded rate (a wrong tap, a drop beside the target, a pause
// long enough for a reminder), so that every correction path runs in an autoplayed game; with
// mistakes off it takes the fastest path. Its own random numbers never touch the game's.
#include "game/common/Hands.h"

#include "engine/core/Director.h"
#include "engine/core/Random.h"

#include <deque>
#include <set>
#include <string>

namespace game {

struct AutoplayStyle {
    uint64_t seed = 1;
    bool mistakes = true;
    int mistakesInHundred = 12; // the child's rate of mistakes
};

class Autoplay final : public Hands {
  public:
    Autoplay(eng::Director& director, AutoplayStyle style = {});
    // Called once before every frame.
    void act();

    void tap(eng::Vec2 point) override;
    void drag(eng::Vec2 from, eng::Vec2 to, double seconds) override;
    void rest(double seconds) override;
    bool makesMistake() override;
    int pick(int n) override;
    bool firstTimeThisGame(const std::string& what) override;

  private:
    void decide();
    bool busy() const;
    void queue(eng::InputEvent::Kind kind, uint64_t inFrames, eng::Vec2 point);

    eng::Director& director_;
    AutoplayStyle style_;
    eng::Random dice_;
    std::deque<eng::InputEvent> pending_; // frame = the frame to deliver on
    uint64_t nextLook_ = 0;
    std::set<std::string> doneThisGame_;
};

} // namespace game
