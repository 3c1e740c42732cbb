#pragma once
// Skeletons: pictures on a hierarchy of bones, animated by keyed timelines (see docs/asset-formats.md).
//
// SkeletonData is what a skeleton file and its atlas parse into; it is immutable once made and may be
// shared by many nodes (the game keeps a cache of it). A SkeletonNode poses and draws one skeleton:
// tracks numbered from 0, each playing one animation, looping or not, with a queue of animations that
// follow. A missing or broken file gives an empty skeleton (no animations, durations 0) and one log
// line, never a crash.
//
// Tracks:
// - Every frame the skeleton starts from its setup pose and the tracks apply in ascending order, so a
//   higher track overrides the bones and slots it keys and leaves the others to the lower ones.
// - A non-looping animation that ends with nothing queued holds its last pose, and the track counts as
//   playing nothing: getCurrentAnimationName gives "" from then on (and queueing on it counts the delay
//   from the moment of queueing).
// - A queued animation starts `delay` seconds after the one before it ends. A looping one "ends" at the
//   end of the cycle it is playing when the next is queued, or after its first cycle when the next was
//   already queued before it started. Until the next starts, the one before it goes on (a loop keeps
//   looping, a finished animation holds its last pose).
// - Clearing a track drops its pose: the bones it moved go back to their setup pose.
// The node advances in update(), scheduled from its creation, so pausing the node stops it; time is
// the node's frame time times the time scale.
//
// Slots: the game's alpha replaces the setup alpha; an animation that keys the slot's colour overrides
// it while it does so.
//
// Placement: the node's position is the skeleton's origin, and so is the origin of its own space:
// children (a shadow, a label) are placed from the skeleton's origin. Its content size stays 0;
// getBoundingBox() is the area the character covers at rest (for taps).
#include "engine/core/Node.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

struct SkeletonData; // defined in SkeletonData.h

struct AnimationInfo {
    std::string name;
    float duration = 0;
};

// Parses a skeleton file and an atlas file (bare names in the asset pack or paths); never null: an
// unreadable pair gives empty data.
std::shared_ptr<const SkeletonData> loadSkeletonData(const std::string& skeletonFile,
                                                     const std::string& atlasFile, float scale);

class SkeletonNode : public Node {
  public:
    explicit SkeletonNode(std::shared_ptr<const SkeletonData> data);
    // Parses the files afresh (no cache).
    static Ptr<SkeletonNode> create(const std::string& skeletonFile, const std::string& atlasFile,
                                    float scale = 1);
    static Ptr<SkeletonNode> createWithData(std::shared_ptr<const SkeletonData> data);

    // Sets the animation on a track at once, dropping what was queued there; false (nothing changes)
    // when the skeleton lacks it or the track is negative.
    bool setAnimation(int track, const std::string& name, bool loop);
    // Queues an animation on a track to start `delay` seconds after the one before it ends (or after
    // `delay` from now when the track plays nothing); false when the skeleton lacks it.
    bool addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    // Empties every track (or one): nothing plays, nothing is queued, the setup pose shows.
    void clearTracks();
    void clearTrack(int track);
    // The name of the animation playing now on the track: "" for none, and "" once a non-looping
    // animation has reached its end.
    std::string getCurrentAnimationName(int track = 0) const;
    // Every animation in file order, with its duration in seconds (its last key).
    std::vector<AnimationInfo> getAnimations() const;

    // The slot's colour alpha (clamped to 0 … 1): 1 shows it, 0 hides it. False when there is no slot
    // of that name (exact match).
    bool setSlotAlpha(const std::string& slotName, float alpha);
    bool hasSlot(const std::string& slotName) const;
    // The alpha the slot is drawn with now; 0 when there is no such slot.
    float getSlotAlpha(const std::string& slotName) const;

    const std::shared_ptr<const SkeletonData>& getData() const { return data_; }
    // Multiplies the time the tracks advance by (1 normal, 0 frozen; negative counts as 0).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, Color3B color) override;
    void onEnter() override;
    Rect getBoundingBox() const override;

  private:
    // The pose is a cache of the tracks' state, so const readers may bring it up to date.
    void pose() const;
    void ensurePosed() const;
    void fitContentToSetupPose();
    Rect restBox_;
    Texture* pageTexture(int page);

    std::shared_ptr<const SkeletonData> data_;
    float timeScale_ = 1;
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace eng
