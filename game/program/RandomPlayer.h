#pragma once
// RandomPlayer: a restless child at the screen. Stretches of a few seconds alternate: in some it plays
// as the autoplay would (so it gets deep into the game: the board, the stations, the kitchen), in the
// others it makes random gestures at random moments: taps (half of them on the centre of some visible
// thing), drags, long presses, the back key and trips to the background. Its choices come from a
// random source of its own, so the game's numbers are untouched and a seed gives the same run every
// time.
#include "engine/app/HeadlessDriver.h"
#include "game/program/Autoplay.h"

namespace game {

class RandomPlayer {
  public:
    RandomPlayer(eng::HeadlessDriver& driver, uint64_t seed);
    // Called once before every frame.
    void act();

  private:
    enum class Gesture { Tap, Drag, LongPress, Away };
    void start(Gesture gesture, uint32_t frames);
    void continueGesture();
    eng::Vec2 somewhereToTouch();

    eng::HeadlessDriver& driver_;
    eng::Random dice_;
    Autoplay guide_;
    int stretchLeft_ = 0;
    bool guided_ = false;
    Gesture gesture_ = Gesture::Tap;
    int framesLeft_ = 0, totalFrames_ = 1;
    eng::Vec2 from_, to_;
};

} // namespace game
