/*
 * Actions that slot side effects into a node's action sequence: a sound, a picture swap, a
 * skeleton animation, a tag or a z order. Parameters are fixed at creation; the sound, tag and z
 * order take effect in startWithTarget, the skeleton steps in update, and the picture swap uses
 * both. The duration handed to the base class is the time the action takes up in its sequence,
 * zero for the skeleton, tag and z order steps.
 */
#include "game/common/CustomActions.h"

#include "engine/app/Engine.h"
#include "engine/render/Sprite.h"

#include <utility>

namespace game {

// ---- CCSoundAction --------------------------------------------------------------------------------

eng::Ptr<CCSoundAction> CCSoundAction::create(const std::string& file, float duration, int loop) {
    return eng::make<CCSoundAction>(file, duration, loop);
}

CCSoundAction::CCSoundAction(std::string file, float duration, int loop)
    : eng::ActionInterval(duration), file_(std::move(file)), loop_(loop) {}

void CCSoundAction::startWithTarget(eng::Node* target) {
    eng::ActionInterval::startWithTarget(target);
    // The id is kept because stop needs it to silence this very sound; any nonzero loop value
    // means looping.
    effectId_ = eng::Engine::get().audio().playEffect(file_, loop_ != 0, 1.0f, 0.0f, 1.0f);
    playing_ = true;
}

void CCSoundAction::update(double) {}

void CCSoundAction::stop() {
    // The sound lasts exactly as long as the action, so a voice cut short by its scene falls silent.
    if (playing_) {
        // Clearing the flag first makes a second stop harmless: the id is handed back once per
        // start.
        playing_ = false;
        // The engine may already be gone when an action is stopped late, so the pointer is checked
        // here.
        if (eng::Engine* engine = eng::Engine::current())
            engine->audio().stopEffect(effectId_);
    }
    eng::ActionInterval::stop();
}

eng::Ptr<eng::FiniteTimeAction> CCSoundAction::reverse() const {
    return cloneFinite();
}

eng::Ptr<eng::FiniteTimeAction> CCSoundAction::cloneFinite() const {
    // The copy takes the settings but not the effect id or playing flag, so it starts and stops a
    // sound of its own.
    return create(file_, static_cast<float>(getDuration()), loop_);
}

// ---- CCImageChange --------------------------------------------------------------------------------

namespace {
constexpr double kImageChangeFrameDelay = 0.1;
}

eng::Ptr<CCImageChange> CCImageChange::create(const std::string& file, float duration) {
    return eng::make<CCImageChange>(file, duration);
}

eng::Ptr<CCImageChange> CCImageChange::create(const std::string& file) {
    return create(file, 0);
}

CCImageChange::CCImageChange(std::string file, float duration)
    : eng::ActionInterval(duration), file_(std::move(file)) {}

void CCImageChange::startWithTarget(eng::Node* target) {
    eng::ActionInterval::startWithTarget(target);
    // On a target that is not a sprite the action still takes its time, but changes nothing.
    if (!dynamic_cast<eng::Sprite*>(target))
        return;
    // The change runs beside the sequence, so the sequence goes on while the picture waits its turn.
    auto show = eng::make<eng::Animate>(std::vector<std::string>{file_}, kImageChangeFrameDelay);
    if (getDuration() > 0)
        target->runAction(eng::seq({eng::delay(getDuration()), show}));
    else
        target->runAction(show);
}

// The separate action starts stepping one frame after this one, so it would show the picture a frame
// late; showing it here as well makes the change land exactly when the wait ends.
void CCImageChange::update(double fraction) {
    // With a duration of 0.5 s, the call at 0.25 s brings 0.5 and returns; the swap waits for 1.0.
    if (fraction < 1.0)
        return;
    if (auto* sprite = dynamic_cast<eng::Sprite*>(getTarget()))
        sprite->setTexture(file_);
}

eng::Ptr<eng::FiniteTimeAction> CCImageChange::reverse() const {
    return cloneFinite();
}

eng::Ptr<eng::FiniteTimeAction> CCImageChange::cloneFinite() const {
    return create(file_, static_cast<float>(getDuration()));
}

// ---- CCSetAnimation, CCAddAnimation ---------------------------------------------------------------

template <TrackChange kChange>
SkeletonAnimationStep<kChange>::SkeletonAnimationStep(eng::SkeletonNode* skeleton, std::string name,
                                                      bool loop)
    : eng::ActionInterval(0), skeleton_(skeleton), name_(std::move(name)), loop_(loop) {}

// This acts on the skeleton given at creation, not on the action's target. Both kinds use track 0:
// Set replaces what plays there, Add queues behind it.
template <TrackChange kChange> void SkeletonAnimationStep<kChange>::update(double) {
    if (!skeleton_)
        return;
    if (kChange == TrackChange::Set)
        skeleton_->setAnimation(0, name_, loop_);
    else
        skeleton_->addAnimation(0, name_, loop_, 0);
}

// The template's members are defined in this source file, so each TrackChange value used elsewhere
// needs its instantiation here.
template class SkeletonAnimationStep<TrackChange::Set>;
template class SkeletonAnimationStep<TrackChange::Add>;

// ---- CCTagChange ----------------------------------------------------------------------------------

eng::Ptr<CCTagChange> CCTagChange::create(unsigned tag) {
    return eng::make<CCTagChange>(tag);
}

CCTagChange::CCTagChange(unsigned tag) : eng::ActionInterval(0), tag_(tag) {}

void CCTagChange::startWithTarget(eng::Node* target) {
    eng::ActionInterval::startWithTarget(target);
    if (target)
        target->setTag(static_cast<int>(tag_));
}

eng::Ptr<eng::FiniteTimeAction> CCTagChange::reverse() const {
    return cloneFinite();
}

// Tag and z order actions keep no record of the old value, so reverse applies the same value
// again.
eng::Ptr<eng::FiniteTimeAction> CCTagChange::cloneFinite() const {
    return create(tag_);
}

// ---- CCZorderLocal --------------------------------------------------------------------------------

eng::Ptr<CCZorderLocal> CCZorderLocal::create(unsigned z) {
    return eng::make<CCZorderLocal>(z);
}

CCZorderLocal::CCZorderLocal(unsigned z) : eng::ActionInterval(0), z_(z) {}

// The value is held unsigned: a z of -1 is stored as 4294967295, and the cast to int turns it back
// into -1.
void CCZorderLocal::startWithTarget(eng::Node* target) {
    eng::ActionInterval::startWithTarget(target);
    if (target)
        target->setLocalZOrder(static_cast<int>(z_));
}

eng::Ptr<eng::FiniteTimeAction> CCZorderLocal::reverse() const {
    return cloneFinite();
}

eng::Ptr<eng::FiniteTimeAction> CCZorderLocal::cloneFinite() const {
    return create(z_);
}

} // namespace game
