#pragma once
// Autoplay: the game playing itself, as a patient child would, through taps and drags only: Play on
// the title, the dice and the blinking tile on the board, the chocolate pieces onto their shadows, and
// the way back from every other station through its pause popup's "Yes". It looks at the running
// scene every quarter of a second and hands its touches to the Director on the frames they belong
// to, so it plays the same in a window and headless.
#include "engine/core/Director.h"

#include <deque>

namespace game {

class Autoplay {
  public:
    explicit Autoplay(eng::Director& director) : director_(director) {}
    // Called once before every frame.
    void act();

  private:
    void decide();
    bool busy() const;
    void tapOn(const eng::Node* node);
    void drag(eng::Vec2 from, eng::Vec2 to, double seconds);
    void queue(eng::InputEvent::Kind kind, uint64_t inFrames, eng::Vec2 point);

    eng::Director& director_;
    std::deque<eng::InputEvent> pending_; // frame = the frame to deliver on
    uint64_t nextLook_ = 0;
};

} // namespace game
