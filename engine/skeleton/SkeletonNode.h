#pragma once
// Skeletons: pictures on a hierarchy of bones, animated by keyed timelines (see docs/asset-formats.md).
//
// SkeletonData is what a skeleton file and its atlas parse into; it is immutable once made and may be
// shared by many nodes (the game keeps a cache of it). A SkeletonNode poses and draws one skeleton:
// tracks numbered from 0, each playing one animation, looping or not, with a queue of animations that
// follow. A missing or broken file gives an empty skeleton (no animations, durations 0) and one log
// line, never a crash.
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
std::shared_ptr<const SkeletonData> loadSkeletonData(const std::string& skeletonFile, const std::string& atlasFile,
                                                      float scale);

class SkeletonNode : public Node {
  public:
    explicit SkeletonNode(std::shared_ptr<const SkeletonData> data);
    // Parses the files afresh (no cache).
    static Ptr<SkeletonNode> create(const std::string& skeletonFile, const std::string& atlasFile, float scale = 1);
    static Ptr<SkeletonNode> createWithData(std::shared_ptr<const SkeletonData> data);

    // Sets the animation on a track at once; false (nothing changes) when the skeleton lacks it.
    bool setAnimation(int track, const std::string& name, bool loop);
    // Queues an animation on a track to start `delay` seconds after the one before it ends (or after
    // `delay` from now when the track is empty).
    bool addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    void clearTracks();
    void clearTrack(int track);
    // The name of the animation playing now on the track ("" for none).
    std::string getCurrentAnimationName(int track = 0) const;
    std::vector<AnimationInfo> getAnimations() const;

    // The slot's colour alpha: 1 shows it, 0 hides it. False when there is no slot of that name.
    bool setSlotAlpha(const std::string& slotName, float alpha);
    bool hasSlot(const std::string& slotName) const;
    float getSlotAlpha(const std::string& slotName) const;

    const std::shared_ptr<const SkeletonData>& getData() const { return data_; }
    void setTimeScale(float scale) { timeScale_ = scale; }

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity, Color3B color) override;
    void onEnter() override;

  private:
    std::shared_ptr<const SkeletonData> data_;
    float timeScale_ = 1;
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace eng
