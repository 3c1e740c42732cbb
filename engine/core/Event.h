#pragma once
// Touch and key events, and the listeners that nodes carry.
//
// Delivery rules (the Director's dispatch follows them):
// - Touch listeners are asked in scene-graph order, the top-most drawn node first. A began that returns
//   true claims the touch; moved and ended then go to the claiming listeners only. A swallowing listener
//   that claims stops the began from reaching lower listeners.
// - A listener that is switched off, or whose node is paused or not in the running scene, receives
//   nothing. The Director's event-delivery switch silences every listener at once.
// - Key listeners all receive every key; the back key arrives on release.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <functional>

namespace eng {

class Node;

struct Touch {
    int id = 0;
    Vec2 location;      // design space, y up
    Vec2 startLocation; // where the touch began
    Vec2 previousLocation;
    Vec2 viewLocation; // window space, y down, in window points

    Vec2 getLocation() const { return location; }
    Vec2 getLocationInView() const { return viewLocation; }
    Vec2 getStartLocation() const { return startLocation; }
    Vec2 getPreviousLocation() const { return previousLocation; }
};

enum class KeyCode { Unknown, Back, Menu, Space, Enter, F11 };

// One piece of input from outside, as a front end hands it to the Director: touches in design points.
// Background and foreground are not delivered to nodes; they are part of the record of a run.
struct InputEvent {
    enum class Kind { TouchDown, TouchMove, TouchUp, TouchCancel, KeyDown, KeyUp, Background, Foreground };
    Kind kind = Kind::TouchDown;
    uint64_t frame = 0; // the Director's frame count when it arrived
    int id = 0;         // the finger
    Vec2 point;         // design points
    KeyCode key = KeyCode::Unknown;
};

class EventListener : public Ref {
  public:
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    Node* getNode() const { return node_; }

  private:
    friend class Node;
    bool enabled_ = true;
    Node* node_ = nullptr; // set while the node carries the listener
};

class TouchListener final : public EventListener {
  public:
    std::function<bool(const Touch&)> onTouchBegan;
    std::function<void(const Touch&)> onTouchMoved;
    std::function<void(const Touch&)> onTouchEnded;
    std::function<void(const Touch&)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

  private:
    bool swallow_ = false;
};

class KeyListener final : public EventListener {
  public:
    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;
};

} // namespace eng
