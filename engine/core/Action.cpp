/*
 * Changes nodes over time through a tree of actions. An action is started on a node, stepped until
 * it is done, then stopped; step() turns elapsed seconds into a fraction for update(), and groups
 * and eases pass fractions of their own down to the actions they hold. Start values are read from
 * the node in startWithTarget(), so an action can be started again from wherever the node then is.
 * stop() clears target_, and the groups' loops test it because a child's work may stop the whole
 * tree. A fraction of exactly 1.0 means the end.
 */
#include "engine/core/Action.h"

#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>

namespace eng {

// ---- interval and instant --------------------------------------------------------------------------

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    stepped_ = false;
}

// Negative time counts as zero, so an action never runs backwards through step().
void ActionInterval::step(double dt) {
    elapsed_ += std::max(0.0, dt);
    stepped_ = true;
    double d = getDuration();
    // Sums of frame times carry rounding errors: ten steps of 0.1 add up to slightly less than 1.
    // The tolerance lets a 1 s action end on that tenth step, and the end is passed as exactly 1.0
    // because the groups compare against it.
    if (d <= 0 || elapsed_ >= d - kEpsilon)
        update(1.0);
    else
        update(elapsed_ / d);
}

bool ActionInterval::isDone() const {
    // Without stepped_, a zero-duration interval would be done straight after its start and never
    // get its update(1).
    return stepped_ && (getDuration() <= 0 || elapsed_ >= getDuration() - kEpsilon);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(double) {
    update(1.0);
}

void ActionInstant::update(double) {
    if (done_)
        return;
    // Set before the work is done, so that an update arriving while execute() runs cannot run it a
    // second time.
    done_ = true;
    execute();
}

// ---- sequence --------------------------------------------------------------------------------------

Sequence::Sequence(ActionList steps) : ActionInterval(0), steps_(std::move(steps)) {
    // Null steps are dropped here, so the loops below can use each entry unchecked.
    steps_.erase(std::remove(steps_.begin(), steps_.end(), nullptr), steps_.end());
    double offset = 0;
    // Each offset is the time at which its step begins. Durations 0.5, 0 and 1 give offsets 0, 0.5
    // and 0.5, and a total of 1.5.
    for (const auto& s : steps_) {
        offsets_.push_back(offset);
        offset += s->getDuration();
    }
    duration_ = offset;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

// Finishes each step whose time has passed, then places the next one at its own fraction. With
// steps of 0.5 s and 1 s, a fraction of 0.5 means 0.75 s: the first step gets update(1) and
// stop(), and the second starts and is set to 0.25. current_ only moves forward, so a falling
// fraction does not reopen finished steps.
void Sequence::update(double fraction) {
    double now = fraction * getDuration();
    // A step may stop the whole sequence (its node's actions stopped, its node removed): then end here.
    while (target_ && current_ < steps_.size()) {
        FiniteTimeAction& s = *steps_[current_];
        if (!currentStarted_) {
            s.startWithTarget(target_);
            currentStarted_ = true;
        }
        bool last = current_ + 1 == steps_.size();
        double d = s.getDuration();
        double local = d > 0 ? (now - offsets_[current_]) / d : 1.0;
        // The division above may miss 1 by a rounding error; the last step has to land exactly.
        if (last && fraction == 1.0)
            local = 1.0;
        // Dividing kEpsilon by the duration turns a tolerance in seconds into one in fractions.
        // For an instant the limit becomes 0 and local is 1, so it passes at once.
        if (!last && local >= 1.0 - kEpsilon / std::max(d, kEpsilon)) {
            s.update(1.0);
            s.stop();
            ++current_;
            currentStarted_ = false;
            continue;
        }
        // The last step takes its fraction unclamped, so an ease around the sequence can push it
        // past its end. It is not stopped here; stop() does that.
        s.update(last ? local : std::max(local, 0.0));
        break;
    }
}

void Sequence::stop() {
    // Steps before current_ were stopped in update() and later ones never started, so at most one
    // needs stopping.
    if (currentStarted_ && current_ < steps_.size())
        steps_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

// The order of the steps is turned round as well as each step itself.
Ptr<FiniteTimeAction> Sequence::reverse() const {
    ActionList reversed;
    for (auto it = steps_.rbegin(); it != steps_.rend(); ++it)
        reversed.push_back((*it)->reverse());
    return make<Sequence>(std::move(reversed));
}

Ptr<FiniteTimeAction> Sequence::cloneFinite() const {
    ActionList copies;
    for (const auto& s : steps_)
        copies.push_back(s->cloneFinite());
    return make<Sequence>(std::move(copies));
}

// ---- spawn -----------------------------------------------------------------------------------------

Spawn::Spawn(ActionList actions) : ActionInterval(0), actions_(std::move(actions)) {
    actions_.erase(std::remove(actions_.begin(), actions_.end(), nullptr), actions_.end());
    // The spawn lasts as long as its longest action: 1 s and 2 s side by side take 2 s.
    for (const auto& a : actions_)
        duration_ = std::max(duration_, a->getDuration());
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Resets the marks left by an earlier run, so every action takes part again.
    finished_.assign(actions_.size(), false);
    for (auto& a : actions_)
        a->startWithTarget(target);
}

// Gives each action a fraction of its own duration. With actions of 1 s and 2 s, a fraction of
// 0.75 means 1.5 s: the first is finished and stopped, the second is set to 0.75.
void Spawn::update(double fraction) {
    double now = fraction * getDuration();
    for (size_t i = 0; target_ && i < actions_.size(); ++i) {
        if (finished_[i])
            continue;
        double d = actions_[i]->getDuration();
        bool longest = d >= getDuration();
        double local = d > 0 ? now / d : 1.0;
        // Actions as long as the spawn itself keep following the fraction, even beyond 1 under an
        // ease, and are stopped only in stop(). Several may share that length.
        if (longest) {
            actions_[i]->update(fraction == 1.0 ? 1.0 : local);
            continue;
        }
        if (local >= 1.0 - kEpsilon / std::max(d, kEpsilon)) {
            actions_[i]->update(1.0);
            actions_[i]->stop();
            finished_[i] = true;
        } else {
            actions_[i]->update(std::max(local, 0.0));
        }
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        // finished_ is empty before the first start, so the size test leaves actions that never
        // ran alone.
        if (i < finished_.size() && !finished_[i])
            actions_[i]->stop();
    }
    // Marking all as finished keeps a second stop() from reaching the actions again.
    finished_.assign(actions_.size(), true);
    ActionInterval::stop();
}

Ptr<FiniteTimeAction> Spawn::reverse() const {
    ActionList reversed;
    for (const auto& a : actions_)
        reversed.push_back(a->reverse());
    return make<Spawn>(std::move(reversed));
}

Ptr<FiniteTimeAction> Spawn::cloneFinite() const {
    ActionList copies;
    for (const auto& a : actions_)
        copies.push_back(a->cloneFinite());
    return make<Spawn>(std::move(copies));
}

// ---- repeat ----------------------------------------------------------------------------------------

Repeat::Repeat(Ptr<FiniteTimeAction> inner, unsigned times)
    : ActionInterval(inner ? inner->getDuration() * times : 0), inner_(std::move(inner)),
      times_(inner_ ? times : 0) {}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    innerRunning_ = false;
    // The constructor sets times_ to 0 when there is no inner action, so this test also covers the
    // null case, as does the first test in update().
    if (times_ > 0) {
        inner_->startWithTarget(target);
        innerRunning_ = true;
    }
}

void Repeat::update(double fraction) {
    if (completed_ >= times_)
        return;
    double innerDuration = inner_->getDuration();
    // A repeat of an instant runs all its cycles at once; a bound keeps a huge count from hanging.
    constexpr unsigned kMaxCyclesPerStep = 100000;
    // Counts cycles as a real number. An inner action of 0.5 s repeated 4 times lasts 2 s; a
    // fraction of 0.6 gives 2.4 cycles, so two are completed and the third stands at 0.4.
    double cyclesDone =
        innerDuration > 0 ? fraction * getDuration() / innerDuration : (fraction >= 1.0 ? times_ : 0);
    if (fraction == 1.0)
        cyclesDone = times_;
    unsigned finishedNow = 0;
    // Each cycle passed gets its own end, stop and new start, so a long frame does not skip the
    // call-backs inside a cycle.
    while (target_ && completed_ < times_ && cyclesDone >= completed_ + 1 - kEpsilon &&
           finishedNow < kMaxCyclesPerStep) {
        inner_->update(1.0);
        inner_->stop();
        innerRunning_ = false;
        ++completed_;
        ++finishedNow;
        // The inner action may just have stopped this repeat; starting it again would then leave
        // it bound to a node nobody runs it on.
        if (completed_ < times_ && target_) {
            inner_->startWithTarget(target_);
            innerRunning_ = true;
        }
    }
    // Places the cycle under way. An instant has no middle, so it is only ever updated in the loop
    // above.
    if (target_ && completed_ < times_ && innerDuration > 0)
        inner_->update(std::max(0.0, cyclesDone - completed_));
}

void Repeat::stop() {
    // After the last cycle update() has already stopped the inner action; the flag prevents a
    // second stop().
    if (innerRunning_)
        inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

Ptr<FiniteTimeAction> Repeat::reverse() const {
    return make<Repeat>(inner_ ? inner_->reverse() : nullptr, times_);
}
Ptr<FiniteTimeAction> Repeat::cloneFinite() const {
    return make<Repeat>(inner_ ? inner_->cloneFinite() : nullptr, times_);
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_)
        inner_->startWithTarget(target);
}

// Steps the inner action by time, not by fraction. With an inner action of 0.5 s, a step of 1.2 s
// ends one cycle with 0.7 s over, ends the next with 0.2 s over, and leaves the third at 0.2 s. At
// most 1000 restarts happen per step; time still left stays in the inner action's elapsed time for
// the next one.
void RepeatForever::step(double dt) {
    if (!inner_)
        return;
    inner_->step(dt);
    // Carry the time past the end of a cycle into the next one; an instant inner runs once a frame.
    for (int guard = 0; target_ && inner_->isDone() && guard < 1000; ++guard) {
        // Has to be read before the restart, which sets the elapsed time back to 0.
        double over = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target_);
        if (inner_->getDuration() <= 0 || over <= ActionInterval::kEpsilon)
            break;
        inner_->step(over);
    }
}

void RepeatForever::stop() {
    if (inner_)
        inner_->stop();
    Action::stop();
}

Ptr<Action> RepeatForever::clone() const {
    Ptr<FiniteTimeAction> copy = inner_ ? inner_->cloneFinite() : nullptr;
    auto p = make<RepeatForever>(Ptr<ActionInterval>(dynamic_cast<ActionInterval*>(copy.get())));
    // A new action starts with kInvalidTag, so the tag must be carried over by hand.
    p->setTag(getTag());
    return p;
}

// ---- eases -----------------------------------------------------------------------------------------

namespace {
// Sets how far both curves pass their ends, here by about a tenth of the distance. At 0 they would
// be plain cubic curves with no overshoot.
constexpr double kBackOvershoot = 1.70158;
}

// Starts at 0 and ends at 1 but goes above 1 between: t = 0.5 gives about 1.088.
double EaseBackOut::shape(double t) {
    t -= 1;
    return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
}

// The mirror image of EaseBackOut, 1 - out(1 - t): t = 0.5 gives about -0.088.
double EaseBackIn::shape(double t) {
    return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}

Ease::Ease(Ptr<ActionInterval> inner)
    : ActionInterval(inner ? inner->getDuration() : 0), inner_(std::move(inner)) {}

void Ease::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_)
        inner_->startWithTarget(target);
}

void Ease::update(double fraction) {
    // The end bypasses the curve, whose rounding could miss 1.0 and leave a group inside
    // unfinished. The inner action is driven only by update(), so its own elapsed time stays 0.
    if (inner_)
        inner_->update(fraction == 1.0 ? 1.0 : curve(fraction));
}

void Ease::stop() {
    if (inner_)
        inner_->stop();
    ActionInterval::stop();
}

Ptr<ActionInterval> Ease::innerReversed() const {
    // Without an inner action this gives null, and the new ease then has duration 0 and does
    // nothing.
    Ptr<FiniteTimeAction> r = inner_ ? inner_->reverse() : nullptr;
    return Ptr<ActionInterval>(dynamic_cast<ActionInterval*>(r.get()));
}

Ptr<ActionInterval> Ease::innerCopy() const {
    Ptr<FiniteTimeAction> c = inner_ ? inner_->cloneFinite() : nullptr;
    return Ptr<ActionInterval>(dynamic_cast<ActionInterval*>(c.get()));
}

Ptr<FiniteTimeAction> EaseBackOut::reverse() const {
    // Playing one curve backwards gives the other, so the reverse swaps the ease as well as
    // reversing the inner action.
    return make<EaseBackIn>(innerReversed());
}
Ptr<FiniteTimeAction> EaseBackOut::cloneFinite() const {
    return make<EaseBackOut>(innerCopy());
}
Ptr<FiniteTimeAction> EaseBackIn::reverse() const {
    return make<EaseBackOut>(innerReversed());
}
Ptr<FiniteTimeAction> EaseBackIn::cloneFinite() const {
    return make<EaseBackIn>(innerCopy());
}

// ---- movement --------------------------------------------------------------------------------------

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start and not at construction, so a move in a sequence begins where the step
    // before it left the node.
    start_ = target->getPosition();
}
void MoveBy::update(double t) {
    if (target_)
        target_->setPosition(start_ + delta_ * static_cast<float>(t));
}
Ptr<FiniteTimeAction> MoveBy::reverse() const {
    return make<MoveBy>(getDuration(), Vec2{-delta_.x, -delta_.y});
}
Ptr<FiniteTimeAction> MoveBy::cloneFinite() const {
    return make<MoveBy>(getDuration(), delta_);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Needs the start_ just read by MoveBy, whose update() then does the moving: from x = 100 to x
    // = 40 gives a delta of -60.
    delta_ = end_ - start_;
}
Ptr<FiniteTimeAction> MoveTo::reverse() const {
    // start_ is filled in when the action starts, so take the reverse after that; it leads back to
    // where this move began.
    return make<MoveTo>(getDuration(), start_);
}
Ptr<FiniteTimeAction> MoveTo::cloneFinite() const {
    return make<MoveTo>(getDuration(), end_);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}
void JumpBy::update(double t) {
    if (!target_)
        return;
    // The phase is the position within one jump. With 2 jumps, t = 0.25 gives phase 0.5, the top
    // of the first jump, where 4 * 0.5 * 0.5 = 1 adds the full height to the straight path.
    double phase = std::fmod(t * jumps_, 1.0);
    if (t >= 1.0)
        phase = 0; // the last jump lands
    double y = height_ * 4 * phase * (1 - phase) + delta_.y * t;
    double x = delta_.x * t;
    target_->setPosition(start_ + Vec2{static_cast<float>(x), static_cast<float>(y)});
}
Ptr<FiniteTimeAction> JumpBy::reverse() const {
    // The height keeps its sign: the way back also jumps upwards.
    return make<JumpBy>(getDuration(), Vec2{-delta_.x, -delta_.y}, height_, jumps_);
}
Ptr<FiniteTimeAction> JumpBy::cloneFinite() const {
    return make<JumpBy>(getDuration(), delta_, height_, jumps_);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // As in MoveTo, the distance can only be worked out once the start is known.
    delta_ = end_ - start_;
}
Ptr<FiniteTimeAction> JumpTo::reverse() const {
    return make<JumpTo>(getDuration(), start_, height_, jumps_);
}
Ptr<FiniteTimeAction> JumpTo::cloneFinite() const {
    return make<JumpTo>(getDuration(), end_, height_, jumps_);
}

// ---- scale and rotation ----------------------------------------------------------------------------

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}
void ScaleTo::update(double t) {
    if (!target_)
        return;
    float f = static_cast<float>(t);
    // Both axes are interpolated separately: from 2 to 1, t = 0.25 gives 1.75.
    target_->setScale(startX_ + (endX_ - startX_) * f, startY_ + (endY_ - startY_) * f);
}
Ptr<FiniteTimeAction> ScaleTo::reverse() const {
    return make<ScaleTo>(getDuration(), startX_, startY_);
}
Ptr<FiniteTimeAction> ScaleTo::cloneFinite() const {
    return make<ScaleTo>(getDuration(), endX_, endY_);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Turns the factors into end values for ScaleTo::update(): a start of 2 and a factor of 1.5
    // end at 3.
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}
Ptr<FiniteTimeAction> ScaleBy::reverse() const {
    // The inverse factor undoes the scaling, 4 becoming 0.25. Zero has no inverse and stays 0,
    // which avoids dividing by it.
    return make<ScaleBy>(getDuration(), byX_ != 0 ? 1 / byX_ : 0, byY_ != 0 ? 1 / byY_ : 0);
}
Ptr<FiniteTimeAction> ScaleBy::cloneFinite() const {
    return make<ScaleBy>(getDuration(), byX_, byY_);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Drops whole turns first, so 730 counts as 10. From 350 to 10 the delta is -340, which
    // becomes 20: the node turns on to 370 instead of going nearly all the way back.
    start_ = std::fmod(target->getRotation(), 360.0f);
    delta_ = end_ - start_;
    if (delta_ > 180)
        delta_ -= 360;
    if (delta_ < -180)
        delta_ += 360;
}
void RotateTo::update(double t) {
    if (target_)
        target_->setRotation(start_ + delta_ * static_cast<float>(t));
}
Ptr<FiniteTimeAction> RotateTo::reverse() const {
    return make<RotateTo>(getDuration(), start_);
}
Ptr<FiniteTimeAction> RotateTo::cloneFinite() const {
    return make<RotateTo>(getDuration(), end_);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Whole turns are kept here, so a delta of 720 spins the node twice.
    start_ = target->getRotation();
}
void RotateBy::update(double t) {
    if (target_)
        target_->setRotation(start_ + delta_ * static_cast<float>(t));
}
Ptr<FiniteTimeAction> RotateBy::reverse() const {
    return make<RotateBy>(getDuration(), -delta_);
}
Ptr<FiniteTimeAction> RotateBy::cloneFinite() const {
    return make<RotateBy>(getDuration(), delta_);
}

// ---- colour ----------------------------------------------------------------------------------------

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}
void FadeTo::update(double t) {
    if (!target_)
        return;
    double value = start_ + (static_cast<double>(end_) - start_) * t;
    // An ease may overshoot: fading from 0 to 255 at 1.088 gives about 277, which would wrap round
    // to a nearly transparent value in a uint8_t without the clamp.
    target_->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)));
}
Ptr<FiniteTimeAction> FadeTo::reverse() const {
    return make<FadeTo>(getDuration(), start_);
}
Ptr<FiniteTimeAction> FadeTo::cloneFinite() const {
    return make<FadeTo>(getDuration(), end_);
}
Ptr<FiniteTimeAction> FadeIn::reverse() const {
    // Fades to 0 whatever the opacity was at the start, unlike FadeTo, whose reverse returns to
    // the starting value.
    return make<FadeOut>(getDuration());
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}
void TintTo::update(double t) {
    if (!target_)
        return;
    // Mixes one colour channel, clamped for the same reason as in FadeTo: from 200 to 100, t =
    // 0.25 gives 175.
    auto mix = [t](uint8_t a, uint8_t b) {
        return static_cast<uint8_t>(std::clamp(std::lround(a + (static_cast<double>(b) - a) * t), 0L, 255L));
    };
    target_->setColor({mix(start_.r, end_.r), mix(start_.g, end_.g), mix(start_.b, end_.b)});
}
Ptr<FiniteTimeAction> TintTo::reverse() const {
    return make<TintTo>(getDuration(), start_);
}
Ptr<FiniteTimeAction> TintTo::cloneFinite() const {
    return make<TintTo>(getDuration(), end_);
}

// ---- instants --------------------------------------------------------------------------------------

void Show::execute() {
    if (target_)
        target_->setVisible(true);
}
Ptr<FiniteTimeAction> Show::reverse() const {
    return make<Hide>();
}

void Hide::execute() {
    if (target_)
        target_->setVisible(false);
}

void Place::execute() {
    if (target_)
        target_->setPosition(position_);
}

void RemoveSelf::execute() {
    if (target_)
        target_->removeFromParentAndCleanup(true);
}

void CallFunc::execute() {
    // The form without a node comes first; with neither function set, nothing happens. The
    // function may stop the actions that are running it.
    if (fn_)
        fn_();
    else if (fnNode_)
        fnNode_(target_);
}

Ptr<FiniteTimeAction> CallFunc::cloneFinite() const {
    // The held function picks the constructor, so the copy keeps the same form.
    if (fn_)
        return make<CallFunc>(fn_);
    return make<CallFunc>(fnNode_);
}

} // namespace eng
