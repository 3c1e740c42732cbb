#pragma once
// Phase6: the shape and colour search, a station's mini-game.
//
// Eight objects, each of its own shape and colour, gather in the middle of a garden and after 2.0 s
// fly off to hide behind the bushes. A voice names one object at a time by its shape and colour and
// the child taps it; the objects are asked in a random order. While the voice speaks, and for a
// moment after each tap, the garden takes no taps. A found object fades away (it keeps its place, and
// a tap there later is wrong); a wrong object wobbles, a correction voice answers, and every third
// wrong tap since the last find the voice names the asked object again. After the eighth find the
// completion burst plays and the level button pulses. The task popup introduces the game every time
// it opens; there is no idle reminder, but in guided play the hand shows every asked object and,
// left alone, the child hears it asked again.
//
// Objects and hiding places are numbered 1 … 8; object k starts at start place k and hides at the
// hiding place given by the k-th entry of the ask order.
#include "game/minigames/MiniGameFrame.h"

#include "engine/render/Sprite.h"

#include <array>

namespace game {

class Phase6 : public MiniGameFrame {
  public:
    static const MiniGameDef kDef;
    static constexpr int kObjectCount = 8;
    static constexpr int kGatheredZ = 3;
    static constexpr int kHiddenZ = 2;
    static constexpr float kGatherSeconds = 2.0f;
    static constexpr float kFlightSeconds = 0.5f;
    static constexpr float kWrongTapLockSeconds = 0.5f;
    static constexpr float kNextInstructionSeconds = 2.0f;
    static constexpr int kReplayEveryWrongTaps = 3;

    static eng::Ptr<eng::Scene> createScene() { return GameLayer::createScene<Phase6>(); }
    const MiniGameDef& def() const override { return kDef; }

    // The asked object's instruction on the background (the garden takes no taps while it speaks);
    // nothing once all are found.
    void speak_Vocal();
    // Praise after a find; after a wrong tap the last correction voice stops and a new one begins.
    void appreciation_Vocal(bool right) override;

    // The instruction voice of object k and its length in seconds.
    static const char* instructionVoice(int object);
    static float instructionSeconds(int object);
    // Design places: start place n and hiding place n (n = 1 … 8), in screen units.
    static eng::Vec2 startPlace(int n);
    static eng::Vec2 hidingPlace(int n);
    // This scene's praise (r mod 7) and correction (r mod 6) voices.
    static const char* praiseVoice(uint32_t r);
    static const char* correctionVoice(uint32_t r);

    eng::Sprite* object(int k) const { return objects_.at(k - 1).get(); }
    eng::Sprite* background() const { return background_.get(); }
    // The k-th entry of the ask order (k = 1 … 8).
    int askOrderEntry(int k) const { return askOrder_.at(k - 1); }
    // The object asked now; 0 once all are found.
    int askedObject() const { return step_ < kObjectCount ? askOrder_[step_] : 0; }
    int step() const { return step_; }
    int foundCount() const { return foundCount_; }
    int wrongTapCount() const { return wrongTapCount_; }
    // After a find, until the next object's instruction begins.
    bool isInstructionDue() const { return isScheduled("speak_Vocal"); }

  protected:
    void buildContent() override;
    void onTaskPopupClosed() override;
    void touchBegan(const eng::Touch& touch) override;
    bool autoplayPlay(Hands& hands) override;
    // Guided play: left alone 15 s, the child hears the asked object again and the hand shows it.
    void replayTaskVoice() override;
    bool remindsWhenGuided() const override { return true; }

  private:
    void createGarden();
    void createObjects();
    void generateCloud();
    // The first object, in order 1 … 8, whose box holds the point; 0 for none.
    int objectAt(eng::Vec2 point) const;
    void find(int k);
    void wrongTap(int k);
    void completeSearch();
    void pointAtAskedObject();

    std::array<int, kObjectCount> askOrder_{};
    std::array<eng::Ptr<eng::Sprite>, kObjectCount> objects_;
    eng::Ptr<eng::Sprite> background_;
    int step_ = 0;
    int foundCount_ = 0;
    int wrongTapCount_ = 0;
    int replayEffectId_ = 0;
    int correctionEffectId_ = 0;
    // The autoplay's wrong taps still to make before it looks for the asked object again.
    int autoplayWrongTapsLeft_ = 0;
};

} // namespace game
