#pragma once
// Phase3: the letter catch, a station's mini-game.
//
// Letters hang in a tree: five groups of letters, each group one letter of the alphabet shown one or
// more times, 10 … 15 letters in all on 15 places. One group (the target) has more copies than any
// other; a voice names its letter and the child taps every copy. For each right tap the heroine walks
// under the letter (200 units a second), lifts her bag and the letter drops into it. A wrong tap (any
// other letter, or a copy already caught) earns a correction; from the third wrong tap in a row a
// target copy lights up, and the letter name is said again on every third wrong tap of the showing.
// Phs3_View_Counter counts the showings: the first introduces the task with the popup; the first two
// are followed by a new letter field, the third and later end with the burst and the pulsing level
// button.
//
// Taps on letters are ignored while the tap lock runs: the first second, the opening voice of a later
// showing, a walk with its catch, and 1.0 s after a wrong tap.
#include "game/common/TapLock.h"
#include "game/minigames/MiniGameFrame.h"

#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"

#include <array>
#include <string>

namespace game {

class Phase3 : public MiniGameFrame {
  public:
    static const MiniGameDef kDef;
    static constexpr int kGroups = 5;
    static constexpr int kPlaces = 15;
    static constexpr int kMinLetters = 10;
    static constexpr int kTargetTag = 111;
    static constexpr float kWalkSpeed = 200;     // screen units a second
    static constexpr float kNoWalkDistance = 10; // a copy this close is caught where she stands
    static constexpr float kWrongTapLock = 1.0f;
    static constexpr float kCatchLockExtra = 0.3f; // after the walk and the catch
    static constexpr float kHighlightSeconds = 1.0f;
    static constexpr float kRepeatNameDelay = 1.2f;
    static constexpr float kNextFieldDelay = 0.8f;
    static constexpr float kNextFieldFade = 0.5f;
    static constexpr float kWalkInDistance = 800;
    static constexpr float kLaterOpeningSeconds = 3.23f;

    static eng::Ptr<eng::Scene> createScene() { return GameLayer::createScene<Phase3>(); }
    const MiniGameDef& def() const override { return kDef; }

    // The heroine's idle behaviour, every 1.0 s while she does nothing else.
    void char_Random_Anim();
    // The catch of the letter in `slot`.
    void character_Walk_Effect(int slot);
    // Says the target letter's name.
    void speak_Vocal();
    void appreciation_Vocal(bool right) override;

    // The place of a letter (0 … 14) in screen units.
    static eng::Vec2 letterPlace(int place);

    int letterCount() const { return letterCount_; }
    const std::array<int, kGroups>& groupSizes() const { return groupSizes_; }
    int targetGroup() const { return targetGroup_; }
    // The letter a group shows ('a' … 'z').
    char groupLetter(int group) const { return static_cast<char>('a' + alphabetOrder_.at(group)); }
    const std::string& targetLetter() const { return targetLetter_; }
    int targetTotal() const { return targetTotal_; }
    int caughtCount() const { return caughtCount_; }
    int wrongTapCount() const { return wrongTapCount_; }
    int wrongStreak() const { return wrongStreak_; }

    eng::Sprite* letterSprite(int slot) const { return letters_.at(slot).sprite.get(); }
    const std::string& letterOf(int slot) const { return letters_.at(slot).letter; }
    int placeOf(int slot) const { return placeOrder_.at(slot); }
    bool isTargetCopy(int slot) const { return letterSprite(slot)->getTag() == kTargetTag; }
    // A target copy still hanging in the tree (not yet tapped).
    bool isCatchable(int slot) const;
    // The pictures of a letter slot.
    std::string normalPicture(int slot) const;
    std::string pressedPicture(int slot) const;
    std::string highlightPicture(int slot) const;

    eng::SkeletonNode* heroine() const { return heroine_.get(); }
    eng::Sprite* background() const { return background_.get(); }
    bool isTapLocked() const { return tapLock_.isLocked(); }

  protected:
    void buildContent() override;
    void onTaskPopupClosed() override;
    void startLaterShowing() override;
    void touchBegan(const eng::Touch& touch) override;
    void replayTaskVoice() override { speak_Vocal(); }
    bool autoplayPlay(Hands& hands) override;

  private:
    struct Letter {
        eng::Ptr<eng::Sprite> sprite;
        std::string base;   // "Phase3_alpha_k"
        std::string letter; // "k"
        bool tapped = false;
    };

    void drawLetterField();
    void settleTargetGroup();
    void createScenery();
    void createLetters();
    void createHeroine();
    void walkInHeroine();
    void catchLetter(int slot);
    void judgeWrongTap(int slot);
    void flashPicture(int slot, const std::string& picture, float seconds);
    int firstCatchable() const;
    void finishField();
    float animationLength(const char* name) const;

    int letterCount_ = 0;
    std::array<int, kPlaces> placeOrder_{};
    std::array<int, 26> alphabetOrder_{};
    std::array<int, kGroups> groupSizes_{};
    int targetGroup_ = 0;
    std::array<Letter, kPlaces> letters_;
    std::string targetLetter_;
    int targetTotal_ = 0;
    int caughtCount_ = 0;
    int wrongTapCount_ = 0;
    int wrongStreak_ = 0;
    int instructionEffectId_ = 0;
    int confirmationEffectId_ = 0;

    eng::Ptr<eng::Sprite> background_;
    eng::Ptr<eng::Sprite> tree_;
    eng::Ptr<eng::SkeletonNode> heroine_;
    TapLock tapLock_;
};

} // namespace game
