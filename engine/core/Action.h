#pragma once
// Timed actions: changes of a node over time, run by the node that owns them.
//
// Rules the game relies on:
// - runAction starts an action at once (startWithTarget); its first step comes with the next frame.
// - Time is exact across steps: a sequence of 0.1 s and 0.1 s ends at 0.2 s; time left over when one
//   step ends goes to the next, and a repeat loses nothing per cycle.
// - A call-back step runs once, when the steps before it have finished.
// - stop() is called once, at the natural end or when the node's actions are stopped.
// - Derived actions override startWithTarget, update(fraction), stop, clone and reverse. A zero-duration
//   interval gets exactly one update(1).
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace eng {

class Node;

class Action : public Ref {
  public:
    static constexpr int kInvalidTag = -1;

    // Binds the action to a node and restarts it from its beginning.
    virtual void startWithTarget(Node* target) { target_ = target; }
    // Advances by dt seconds.
    virtual void step(double dt) = 0;
    virtual bool isDone() const = 0;
    // Ends the action: called once at its end or when its node stops it.
    virtual void stop() { target_ = nullptr; }
    virtual Ptr<Action> clone() const = 0;

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    Node* target_ = nullptr; // valid from startWithTarget to stop; the node owns the action
    int tag_ = kInvalidTag;
};

// An action with a known duration: instants and intervals.
class FiniteTimeAction : public Action {
  public:
    double getDuration() const { return duration_; }
    // Moves the action to a point in its course: 0 the start, 1 the end (eases may overshoot).
    virtual void update(double fraction) = 0;
    virtual Ptr<FiniteTimeAction> reverse() const = 0;
    Ptr<Action> clone() const override { return cloneFinite(); }
    virtual Ptr<FiniteTimeAction> cloneFinite() const = 0;

  protected:
    double duration_ = 0;
};

class ActionInterval : public FiniteTimeAction {
  public:
    static constexpr double kEpsilon = 1e-6;

    void startWithTarget(Node* target) override;
    void step(double dt) override;
    bool isDone() const override;
    double getElapsed() const { return elapsed_; }

  protected:
    explicit ActionInterval(double duration) { duration_ = duration < 0 ? 0 : duration; }

  private:
    double elapsed_ = 0;
    bool stepped_ = false;
};

// Does its work once, on its first step.
class ActionInstant : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    bool isDone() const override { return done_; }
    void update(double fraction) override;

  protected:
    virtual void execute() = 0;

  private:
    bool done_ = false;
};

using ActionList = std::vector<Ptr<FiniteTimeAction>>;

class Sequence final : public ActionInterval {
  public:
    explicit Sequence(ActionList steps);
    void startWithTarget(Node* target) override;
    void update(double fraction) override;
    void stop() override;
    Ptr<FiniteTimeAction> reverse() const override;
    Ptr<FiniteTimeAction> cloneFinite() const override;

  private:
    ActionList steps_;
    std::vector<double> offsets_;
    size_t current_ = 0;
    bool currentStarted_ = false;
};

class Spawn final : public ActionInterval {
  public:
    explicit Spawn(ActionList actions);
    void startWithTarget(Node* target) override;
    void update(double fraction) override;
    void stop() override;
    Ptr<FiniteTimeAction> reverse() const override;
    Ptr<FiniteTimeAction> cloneFinite() const override;

  private:
    ActionList actions_;
    std::vector<bool> finished_;
};

class Repeat final : public ActionInterval {
  public:
    Repeat(Ptr<FiniteTimeAction> inner, unsigned times);
    void startWithTarget(Node* target) override;
    void update(double fraction) override;
    void stop() override;
    Ptr<FiniteTimeAction> reverse() const override;
    Ptr<FiniteTimeAction> cloneFinite() const override;
    unsigned getTimes() const { return times_; }

  private:
    Ptr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned completed_ = 0;
    bool innerRunning_ = false;
};

class RepeatForever final : public Action {
  public:
    explicit RepeatForever(Ptr<ActionInterval> inner) : inner_(std::move(inner)) {}
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    Ptr<Action> clone() const override;

  private:
    Ptr<ActionInterval> inner_;
};

// An action that runs another one along a curve of its time.
class Ease : public ActionInterval {
  public:
    void startWithTarget(Node* target) override;
    void update(double fraction) override;
    void stop() override;

  protected:
    explicit Ease(Ptr<ActionInterval> inner);
    // Where the inner action is at `t` of the ease's own time.
    virtual double curve(double t) const = 0;
    // The inner action's reverse or copy, as an interval.
    Ptr<ActionInterval> innerReversed() const;
    Ptr<ActionInterval> innerCopy() const;

  private:
    Ptr<ActionInterval> inner_;
};

// Overshoots its end a little and settles back.
class EaseBackOut final : public Ease {
  public:
    explicit EaseBackOut(Ptr<ActionInterval> inner) : Ease(std::move(inner)) {}
    Ptr<FiniteTimeAction> reverse() const override;
    Ptr<FiniteTimeAction> cloneFinite() const override;
    static double shape(double t);

  protected:
    double curve(double t) const override { return shape(t); }
};

// Backs away a little before it sets off.
class EaseBackIn final : public Ease {
  public:
    explicit EaseBackIn(Ptr<ActionInterval> inner) : Ease(std::move(inner)) {}
    Ptr<FiniteTimeAction> reverse() const override;
    Ptr<FiniteTimeAction> cloneFinite() const override;
    static double shape(double t);

  protected:
    double curve(double t) const override { return shape(t); }
};

class DelayTime final : public ActionInterval {
  public:
    explicit DelayTime(double duration) : ActionInterval(duration) {}
    void update(double) override {}
    Ptr<FiniteTimeAction> reverse() const override { return make<DelayTime>(getDuration()); }
    Ptr<FiniteTimeAction> cloneFinite() const override { return make<DelayTime>(getDuration()); }
};

class MoveBy : public ActionInterval {
  public:
    MoveBy(double duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}
    void startWithTarget(Node* target) override;
    void update(double fraction) override;
    Ptr<FiniteTimeAction> reverse() const override;
    Ptr<FiniteTimeAction> cloneFinite() const override;

  protected:
    Vec2 delta_;
    Vec2 start_;
};

class MoveTo final : public MoveBy {
  public:
    MoveTo(double duration, Vec2 end) : MoveBy(duration, {}), end_(end) {}
    void startWithTarget(Node* target) override;
    Ptr<FiniteTimeAction> reverse() const override;
    Ptr<FiniteTimeAction> cloneFinite() const override;

  private:
    Vec2 end_;
};

class JumpBy : public ActionInterval {
  public:
    JumpBy(double duration, Vec2 delta, float height, int jumps)
        : ActionInterval(duration), delta_(delta), height_(height), jumps_(jumps) {}
    void startWithTarget(Node* target) override;
    void update(double fraction) override;
    Ptr<FiniteTimeAction> reverse() const override;
    Ptr<FiniteTimeAction> cloneFinite() const override;

  protected:
    Vec2 delta_;
    float height_;
    int jumps_;
    Vec2 start_;
};

class JumpTo final : public JumpBy {
  public:
    JumpTo(double duration, Vec2 end, float height, int jumps)
        : JumpBy(duration, {}, height, jumps), end_(end) {}
    void startWithTarget(Node* target) override;
    Ptr<FiniteTimeAction> reverse() const override;
    Ptr<FiniteTimeAction> cloneFinite() const override;

  private:
    Vec2 end_;
};

class ScaleTo : public ActionInterval {
  public:
    ScaleTo(double duration, float s) : ScaleTo(duration, s, s) {}
    ScaleTo(double duration, float sx, float sy) : ActionInterval(duration), endX_(sx), endY_(sy) {}
    void startWithTarget(Node* target) override;
    void update(double fraction) override;
    Ptr<FiniteTimeAction> reverse() const override;
    Ptr<FiniteTimeAction> cloneFinite() const override;

  protected:
    float endX_, endY_;
    float startX_ = 1, startY_ = 1;
};

class ScaleBy final : public ScaleTo {
  public:
    ScaleBy(double duration, float s) : ScaleBy(duration, s, s) {}
    ScaleBy(double duration, float sx, float sy) : ScaleTo(duration, 1, 1), byX_(sx), byY_(sy) {}
    void startWithTarget(Node* target) override;
    Ptr<FiniteTimeAction> reverse() const override;
    Ptr<FiniteTimeAction> cloneFinite() const override;

  private:
    float byX_, byY_;
};

// Rotation in clockwise degrees; rotate-to takes the shorter way round.
class RotateTo final : public ActionInterval {
  public:
    RotateTo(double duration, float angle) : ActionInterval(duration), end_(angle) {}
    void startWithTarget(Node* target) override;
    void update(double fraction) override;
    Ptr<FiniteTimeAction> reverse() const override;
    Ptr<FiniteTimeAction> cloneFinite() const override;

  private:
    float end_;
    float start_ = 0, delta_ = 0;
};

class RotateBy final : public ActionInterval {
  public:
    RotateBy(double duration, float delta) : ActionInterval(duration), delta_(delta) {}
    void startWithTarget(Node* target) override;
    void update(double fraction) override;
    Ptr<FiniteTimeAction> reverse() const override;
    Ptr<FiniteTimeAction> cloneFinite() const override;

  private:
    float delta_;
    float start_ = 0;
};

class FadeTo : public ActionInterval {
  public:
    FadeTo(double duration, uint8_t opacity) : ActionInterval(duration), end_(opacity) {}
    void startWithTarget(Node* target) override;
    void update(double fraction) override;
    Ptr<FiniteTimeAction> reverse() const override;
    Ptr<FiniteTimeAction> cloneFinite() const override;

  protected:
    uint8_t end_;
    uint8_t start_ = 255;
};

class FadeIn final : public FadeTo {
  public:
    explicit FadeIn(double duration) : FadeTo(duration, 255) {}
    Ptr<FiniteTimeAction> reverse() const override;
    Ptr<FiniteTimeAction> cloneFinite() const override { return make<FadeIn>(getDuration()); }
};

class FadeOut final : public FadeTo {
  public:
    explicit FadeOut(double duration) : FadeTo(duration, 0) {}
    Ptr<FiniteTimeAction> reverse() const override { return make<FadeIn>(getDuration()); }
    Ptr<FiniteTimeAction> cloneFinite() const override { return make<FadeOut>(getDuration()); }
};

class TintTo final : public ActionInterval {
  public:
    TintTo(double duration, Color3B color) : ActionInterval(duration), end_(color) {}
    void startWithTarget(Node* target) override;
    void update(double fraction) override;
    Ptr<FiniteTimeAction> reverse() const override;
    Ptr<FiniteTimeAction> cloneFinite() const override;

  private:
    Color3B end_;
    Color3B start_;
};

class Show final : public ActionInstant {
  public:
    Ptr<FiniteTimeAction> reverse() const override;
    Ptr<FiniteTimeAction> cloneFinite() const override { return make<Show>(); }

  protected:
    void execute() override;
};

class Hide final : public ActionInstant {
  public:
    Ptr<FiniteTimeAction> reverse() const override { return make<Show>(); }
    Ptr<FiniteTimeAction> cloneFinite() const override { return make<Hide>(); }

  protected:
    void execute() override;
};

class Place final : public ActionInstant {
  public:
    explicit Place(Vec2 position) : position_(position) {}
    Ptr<FiniteTimeAction> reverse() const override { return make<Place>(position_); }
    Ptr<FiniteTimeAction> cloneFinite() const override { return make<Place>(position_); }

  protected:
    void execute() override;

  private:
    Vec2 position_;
};

// Removes its node from the node's parent (with clean-up of the node's actions and callbacks).
class RemoveSelf final : public ActionInstant {
  public:
    Ptr<FiniteTimeAction> reverse() const override { return make<RemoveSelf>(); }
    Ptr<FiniteTimeAction> cloneFinite() const override { return make<RemoveSelf>(); }

  protected:
    void execute() override;
};

class CallFunc final : public ActionInstant {
  public:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    explicit CallFunc(std::function<void(Node*)> fn) : fnNode_(std::move(fn)) {}
    Ptr<FiniteTimeAction> reverse() const override { return cloneFinite(); }
    Ptr<FiniteTimeAction> cloneFinite() const override;

  protected:
    void execute() override;

  private:
    std::function<void()> fn_;
    std::function<void(Node*)> fnNode_;
};

// Short constructors so that scene code reads like its description:
// node->runAction(seq({delay(0.5), call([this] { speak(); })})).
inline Ptr<Sequence> seq(ActionList steps) {
    return make<Sequence>(std::move(steps));
}
inline Ptr<Spawn> spawn(ActionList actions) {
    return make<Spawn>(std::move(actions));
}
inline Ptr<DelayTime> delay(double seconds) {
    return make<DelayTime>(seconds);
}
inline Ptr<CallFunc> call(std::function<void()> fn) {
    return make<CallFunc>(std::move(fn));
}
inline Ptr<Repeat> repeat(Ptr<FiniteTimeAction> inner, unsigned times) {
    return make<Repeat>(std::move(inner), times);
}
inline Ptr<RepeatForever> repeatForever(Ptr<ActionInterval> inner) {
    return make<RepeatForever>(std::move(inner));
}
inline Ptr<MoveTo> moveTo(double d, Vec2 p) {
    return make<MoveTo>(d, p);
}
inline Ptr<MoveBy> moveBy(double d, Vec2 p) {
    return make<MoveBy>(d, p);
}
inline Ptr<ScaleTo> scaleTo(double d, float s) {
    return make<ScaleTo>(d, s);
}
inline Ptr<ScaleTo> scaleTo(double d, float sx, float sy) {
    return make<ScaleTo>(d, sx, sy);
}
inline Ptr<ScaleBy> scaleBy(double d, float s) {
    return make<ScaleBy>(d, s);
}
inline Ptr<RotateTo> rotateTo(double d, float a) {
    return make<RotateTo>(d, a);
}
inline Ptr<RotateBy> rotateBy(double d, float a) {
    return make<RotateBy>(d, a);
}
inline Ptr<FadeIn> fadeIn(double d) {
    return make<FadeIn>(d);
}
inline Ptr<FadeOut> fadeOut(double d) {
    return make<FadeOut>(d);
}
inline Ptr<FadeTo> fadeTo(double d, uint8_t o) {
    return make<FadeTo>(d, o);
}
inline Ptr<EaseBackOut> easeBackOut(Ptr<ActionInterval> inner) {
    return make<EaseBackOut>(std::move(inner));
}

} // namespace eng
