#pragma once
// Phase7: the hidden things, a station's mini-game: a memory game.
//
// Five things, each twice, hide at ten spots behind bushes, stones and trees (the fronts). At the
// start every front swings aside for a moment (the peek) and closes again. The child taps two spots
// one after the other; each opens and shows what hides behind it. Two equal things are a pair: they
// pulse, sparkle and fade, and their fronts turn plain. Two different things are covered again. Five
// pairs finish a puzzle; one visit plays three showings (Phs7_View_Counter, from 1, advanced only
// when the next showing replaces this one). After the third the closing voice, the completion burst
// and the level button's pulse invite the child to leave.
//
// Fronts are numbered 1 … 16 and spots 1 … 10: fronts 1 … 8 are spots 1 … 8; spot 9 is fronts 9 … 12
// and spot 10 fronts 13 … 16, which open and close together (11, 12, 15 and 16 only go along with
// their spot and never take a tap). A front's opacity is its state: 255 closed and tappable, 250
// opened or found. Taps wait while the second background runs an action (the tap lock).
#include "game/app/GameState.h"
#include "game/common/TapLock.h"
#include "game/minigames/MiniGameFrame.h"

#include "engine/render/Sprite.h"

#include <array>
#include <vector>

namespace game {

class Phase7 : public MiniGameFrame {
  public:
    static const MiniGameDef kDef;
    static constexpr int kThings = 5;
    static constexpr int kFronts = 16;
    static constexpr int kSpots = 10;
    static constexpr int kVariants = 4;
    static constexpr int kLastShowing = 3;
    static constexpr uint8_t kClosedOpacity = 255;
    static constexpr uint8_t kOpenedOpacity = 250;
    static constexpr int kNoThing = 0;
    static constexpr float kThingSearchDistance = 80;
    static constexpr double kStartLockSeconds = 6.5;
    static constexpr double kPeekMoveSeconds = 1.0;
    static constexpr double kPeekOpenSeconds = 3.0; // from the start of the peek to its closing
    static constexpr double kSpotMoveSeconds = 0.7;
    static constexpr double kJudgedLockSeconds = 2.0;  // the spots close when it ends
    static constexpr double kWrongReopenSeconds = 2.7; // both spots tappable again
    static constexpr double kNextShowingSeconds = 2.5; // after the fifth pair
    static constexpr float kClosingVoiceSeconds = 5.24f;

    static eng::Ptr<eng::Scene> createScene() { return GameLayer::createScene<Phase7>(); }
    const MiniGameDef& def() const override { return kDef; }

    // The peek: every moving front opens over 1.0 s and closes again from 3.0 s on.
    void openEffectOfObjectFront();
    void closeEffectOfObjectFront();
    // Opens one spot and, on the second pick, judges the pair.
    void openSingleObjecEffect(int spot);
    // The reverse of the spot's opening, over 0.7 s.
    void closeSingleObjecEffect(int spot);

    // ---- what the scene shows, for its tests ------------------------------------------------------
    int variant() const { return variant_; } // 1 … 4
    int pairsFound() const { return pairsFound_; }
    bool isFirstPickNext() const { return firstPickNext_; }
    eng::Sprite* front(int f) const { return fronts_.at(f - 1).get(); }
    // Copy 1 or 2 of thing k.
    eng::Sprite* thing(int k, int copy) const { return things_.at((copy - 1) * kThings + k - 1).get(); }
    eng::Sprite* background2() const { return background2_.get(); }
    static int spotOfFront(int f);
    static std::vector<int> frontsOfSpot(int spot);
    // The file of the spot's sound and of its plain picture once its pair is found.
    static const char* spotSound(int spot);
    static std::string plainPicture(int spot);
    // Where front f stands closed, in the layer's space.
    static eng::Vec2 frontRestPosition(int f);
    // The front a tap at `point` (layer space) takes, or 0: of the closed ones containing it, the one
    // whose middle is nearest.
    int frontAt(eng::Vec2 point) const;
    // The first thing with a copy closer than 80 to front f's place, or kNoThing.
    int thingBehind(int f) const;
    bool isSpotFound(int spot) const { return spotFound_.at(spot - 1); }
    bool isTapLocked() const { return tapLock_.isLocked(); }

  protected:
    void buildContent() override;
    bool showsTaskPopup() const override { return Phs7_View_Counter == 1; }
    void onTaskPopupClosed() override;
    void touchBegan(const eng::Touch& touch) override;
    bool autoplayPlay(Hands& hands) override;

  private:
    struct Pick {
        int spot = 0;
        int tag = kNoThing;
    };

    void createThings();
    void createFronts();
    void openFront(int f, double seconds);
    void closeFront(int f, double seconds);
    void markSpot(int spot, uint8_t opacity);
    void judgeWrongPair();
    void judgePair();
    void celebratePair(int thing);
    void finishLastShowing();
    void touchEnableUnlessFinishing();

    // The autoplay's memory: what it has seen behind each spot.
    void rememberPicks();
    int tappableFrontOfSpot(int spot) const;
    bool isSpotTappable(int spot) const;
    bool tapSpot(Hands& hands, int spot);

    int variant_ = 1;
    int pairsFound_ = 0;
    bool firstPickNext_ = true;
    bool finishing_ = false;
    Pick first_;
    Pick second_;
    std::array<bool, kSpots> spotFound_{};
    std::array<eng::Ptr<eng::Sprite>, 2 * kThings> things_;
    std::array<eng::Ptr<eng::Sprite>, kFronts> fronts_;
    eng::Ptr<eng::Sprite> background1_;
    eng::Ptr<eng::Sprite> background2_;
    TapLock tapLock_;

    static constexpr int kUnseen = -1;
    std::array<int, kSpots> seenBehind_{kUnseen, kUnseen, kUnseen, kUnseen, kUnseen,
                                        kUnseen, kUnseen, kUnseen, kUnseen, kUnseen};
};

} // namespace game
