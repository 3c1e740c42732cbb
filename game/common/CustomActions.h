#pragma once
// CustomActions: steps the scenes put inside action sequences, so that a sound, a picture change, a
// skeletal animation change, a tag change or a z-order change happens exactly when the sequence
// reaches it. All are timed actions; each is made with its static create() and lives as long as the
// sequence that holds it. clone() and reverse() both give a fresh copy with the same values.
//
//     node->runAction(eng::seq({CCSoundAction::create("voice.mp3", 1.5f, 0), eng::call(next)}));
#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "engine/skeleton/SkeletonNode.h"

#include <string>

namespace game {

// Plays a sound effect when it starts (looping when `loop` ≠ 0), lasts `duration` seconds, and stops
// that effect when it stops: at its end, or at once when its node's actions are stopped. A voice given
// its own length keeps its node busy while it is heard.
class CCSoundAction final : public eng::ActionInterval {
  public:
    static eng::Ptr<CCSoundAction> create(const std::string& file, float duration, int loop);
    CCSoundAction(std::string file, float duration, int loop);

    const std::string& getFileName() const { return file_; }
    int getID() const { return effectId_; } // the effect id, set at start (0 before)
    int getIDD() const { return loop_; }    // the loop flag

    void startWithTarget(eng::Node* target) override;
    void update(double fraction) override;
    void stop() override;
    eng::Ptr<eng::FiniteTimeAction> reverse() const override;
    eng::Ptr<eng::FiniteTimeAction> cloneFinite() const override;

  private:
    std::string file_;
    int loop_;
    int effectId_ = 0;
    bool playing_ = false;
};

// On a sprite: when it starts, runs on the sprite a separate action "wait `duration`, then a one-frame
// animation of `file` (0.1 s per frame)", so the sprite shows `file` from `duration` seconds after the
// start and keeps it. The action itself lasts `duration` (0 without one). On a node that is not a
// sprite it does nothing.
class CCImageChange final : public eng::ActionInterval {
  public:
    static eng::Ptr<CCImageChange> create(const std::string& file, float duration);
    static eng::Ptr<CCImageChange> create(const std::string& file);
    CCImageChange(std::string file, float duration);

    const std::string& getFileName() const { return file_; }

    void startWithTarget(eng::Node* target) override;
    void update(double fraction) override;
    eng::Ptr<eng::FiniteTimeAction> reverse() const override;
    eng::Ptr<eng::FiniteTimeAction> cloneFinite() const override;

  private:
    std::string file_;
};

// What a skeleton step does with track 0: replace what it plays (Set) or queue after it (Add).
enum class TrackChange { Set, Add };

// On its single step: sets animation `name` on track 0 of `skeleton` (the node given here, whatever
// node runs the action), replacing what track 0 plays (CCSetAnimation), or queues it on track 0 after
// what track 0 plays, with no delay (CCAddAnimation). Lasts 0 s. The action holds the skeleton and a
// copy of the name, so neither can dangle before the step.
template <TrackChange kChange> class SkeletonAnimationStep final : public eng::ActionInterval {
  public:
    static eng::Ptr<SkeletonAnimationStep> create(eng::SkeletonNode* skeleton, const std::string& name,
                                                  bool loop) {
        return eng::make<SkeletonAnimationStep>(skeleton, name, loop);
    }
    SkeletonAnimationStep(eng::SkeletonNode* skeleton, std::string name, bool loop);

    eng::SkeletonNode* getSkeleton() const { return skeleton_.get(); }
    const std::string& getAnimationName() const { return name_; }
    bool isLoop() const { return loop_; }

    void update(double fraction) override;
    eng::Ptr<eng::FiniteTimeAction> reverse() const override { return cloneFinite(); }
    eng::Ptr<eng::FiniteTimeAction> cloneFinite() const override {
        return create(skeleton_.get(), name_, loop_);
    }

  private:
    eng::Ptr<eng::SkeletonNode> skeleton_;
    std::string name_;
    bool loop_;
};

using CCSetAnimation = SkeletonAnimationStep<TrackChange::Set>;
using CCAddAnimation = SkeletonAnimationStep<TrackChange::Add>;

// When it starts: sets its node's tag. Lasts 0 s.
class CCTagChange final : public eng::ActionInterval {
  public:
    static eng::Ptr<CCTagChange> create(unsigned tag);
    explicit CCTagChange(unsigned tag);

    unsigned getFileName() const { return tag_; } // the stored tag (the name is historical)

    void startWithTarget(eng::Node* target) override;
    void update(double) override {}
    eng::Ptr<eng::FiniteTimeAction> reverse() const override;
    eng::Ptr<eng::FiniteTimeAction> cloneFinite() const override;

  private:
    unsigned tag_;
};

// When it starts: sets its node's local z-order. Lasts 0 s.
class CCZorderLocal final : public eng::ActionInterval {
  public:
    static eng::Ptr<CCZorderLocal> create(unsigned z);
    explicit CCZorderLocal(unsigned z);

    unsigned getFileName() const { return z_; } // the stored z-order (the name is historical)

    void startWithTarget(eng::Node* target) override;
    void update(double) override {}
    eng::Ptr<eng::FiniteTimeAction> reverse() const override;
    eng::Ptr<eng::FiniteTimeAction> cloneFinite() const override;

  private:
    unsigned z_;
};

} // namespace game
