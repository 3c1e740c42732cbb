#pragma once
// Phase4: the candy counting, a station's mini-game.
//
// Five candy groups of 1 … 5 candies lie on a meadow with swaying trees. A voice asks for the groups
// with less than four, less than five or more than three candies and the child taps every group that
// fits: a found group fades away with a small burst and a praise voice, another group gets a correction
// voice (every third wrong tap of the scene repeats the question instead). Three questions are asked;
// after each one two candy-cane barriers swing open and the tractor drives on along its track with the
// candies collected so far on its trailer. After the third the tractor leaves the meadow, the burst
// plays and the level button pulses. The task popup introduces the game every time it opens.
//
// The tractor is three skeletons, one per stretch of the track, handed over where one stretch ends:
// Tractor1 comes in from the top, Tractor3 takes over, then Tractor2_4, then Tractor1 again, which
// waits hidden at its last stop until then. Each carries its share of the load in its own slots.
//
// Groups are numbered 1 … 5, the trees' barriers (Tree2) 1 … 6, the butterflies 1 and 2.
#include "game/common/TapLock.h"
#include "game/minigames/MiniGameFrame.h"

#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"

#include <array>
#include <string>

namespace game {

class Phase4 : public MiniGameFrame {
  public:
    static const MiniGameDef kDef;
    static constexpr int kGroups = 5;
    static constexpr int kQuestions = 3;
    static constexpr float kTapLockSeconds = 0.7f;
    static constexpr float kEntrySeconds = 3.5f;
    static constexpr float kBeforeConvoySeconds = 1.0f;
    static constexpr float kConvoyWaitSeconds = 0.8f;
    static constexpr float kCompletionBurstDelay = 4.0f;
    static constexpr int kFlightTag = 120;

    static eng::Ptr<eng::Scene> createScene() { return GameLayer::createScene<Phase4>(); }
    const MiniGameDef& def() const override { return kDef; }

    // Whether a group of `count` candies fits question kind 1, 2 or 3.
    static bool fits(int kind, int count);
    static const char* instructionVoice(int kind);
    // The design position of group 1 … 5.
    static eng::Vec2 groupDesignPosition(int group);

    // The next question: a new kind, new counts, the groups faded in, the question asked.
    void changeCandy();
    // Asks the current question and keeps the voice's effect id.
    void speakVocal();
    // The convoy of the current tree stage.
    void open_Tree();
    // The next flight of butterfly 1 or 2.
    void ApplyPath(int butterfly);
    // The resting tractors' idle animation (every 1.0 s).
    void tractor_Rand_Anim();

    int questionKind() const { return questionKind_; }
    int question() const { return question_; }
    int candyCount(int group) const { return counts_.at(group - 1); }
    eng::Sprite* group(int group) const { return groups_.at(group - 1).get(); }
    int matchingTotal() const { return matchingTotal_; }
    int foundTotal() const { return foundTotal_; }
    int wrongTapCount() const { return wrongTaps_; }
    int treeStage() const { return treeStage_; }
    // The last tractor has left and the level button pulses.
    bool isFinished() const { return finished_; }
    eng::Sprite* background() const { return background_.get(); }
    eng::Sprite* tree2(int k) const { return tree2_.at(k - 1).get(); }
    eng::SkeletonNode* tractor1() const { return tractor1_.get(); }
    eng::SkeletonNode* tractor2_4() const { return tractor24_.get(); }
    eng::SkeletonNode* tractor3() const { return tractor3_.get(); }
    eng::SkeletonNode* butterfly(int k) const { return butterflies_.at(k - 1).get(); }
    // Taps on the groups are ignored (the entry run, the tap lock, the wait before a convoy).
    bool tapsLocked() const { return tapLock_.isLocked(); }

  protected:
    void buildContent() override;
    void onTaskPopupClosed() override;
    void touchBegan(const eng::Touch& touch) override;
    void appreciation_Vocal(bool right) override;
    void replayTaskVoice() override { speakVocal(); }
    bool autoplayPlay(Hands& hands) override;

  private:
    void drawQuestion();
    void buildMeadow();
    void buildTractors();
    void buildButterflies();
    void fly(eng::SkeletonNode* butterfly, eng::Vec2 target);
    void tapGroup(int group);
    void startTractor(eng::SkeletonNode* tractor);
    void stopTractorSound();
    void lastConvoy();
    // The group under the last touch that can still be tapped, 0 for none.
    int groupUnderTouch() const;
    bool isTappableGroup(int group) const;

    int questionKind_ = 1;
    int question_ = 0;
    std::array<int, kGroups> counts_{};
    std::array<bool, kGroups> found_{};
    int matchingTotal_ = 0;
    int foundTotal_ = 0;
    int wrongTaps_ = 0;
    int treeStage_ = 0;
    bool finished_ = false;
    int instructionEffectId_ = 0;
    int tractorEffectId_ = 0;

    TapLock tapLock_;
    eng::Ptr<eng::Sprite> background_;
    std::array<eng::Ptr<eng::Sprite>, kGroups> groups_;
    std::array<eng::Ptr<eng::Sprite>, 5> tree1_;
    std::array<eng::Ptr<eng::Sprite>, 6> tree2_;
    eng::Ptr<eng::SkeletonNode> tractor1_, tractor24_, tractor3_;
    std::array<eng::Ptr<eng::SkeletonNode>, 2> butterflies_;
};

} // namespace game
