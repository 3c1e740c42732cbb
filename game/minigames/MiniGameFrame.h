#pragma once
// MiniGameFrame: what every station mini-game (Phase2 … Phase8) is built on.
//
// A mini-game states its facts once, in a MiniGameDef, and writes only its own content and rules:
//
//     const MiniGameDef Phase5::kDef = MiniGameDef{"Phase5", MiniGame::Phase5}
//                                          .withShowingCounter(&Phs2_View_Counter)
//                                          .withHoldTouches(2.0f)
//                                          .withIdleReminder();
//     const MiniGameDef& def() const override { return kDef; }
//     void buildContent() override;          // the scene's own sprites, in the order of its rules
//     void onTaskPopupClosed() override;     // the first showing's play prompts after the popup
//     void startLaterShowing() override;     // what a showing without the popup does after 1.0 s
//     void touchBegan(const eng::Touch&) override;   // the scene's own touch rules
//     bool autoplayPlay(Hands&) override;    // what a child would do next here
//
// init() runs the steps in this order:
//   1. the base layer with the analytics name "Lollyvale : " + class name;
//   2. Which_Level = the station;
//   3. the showing counter advanced (scenes that have one);
//   4. the particle layer and the hint layer;
//   5. buildContent();
//   6. the level button (hidden); the task popup when showsTaskPopup(), else the button shown;
//   7. Start_Vocal once after 1.0 s: the popup speaks, or startLaterShowing();
//   8. the back key (which does nothing) after def.keyBackDelay;
//   9. event delivery off for def.holdTouches seconds, or on at once when that is 0;
//  10. the layer squeezed to 0.8 of its height on tall screens.
//
// Touches: onTouchesBegan stops the idle reminder (scenes that have one); while the task popup shows
// (Is_Char_Popup) it goes no further: the popup's own listener gets the touch for its skip button.
// While one finger owns a drag (fingerDrag()), every other finger is ignored in all three phases.
// Then the level button is tested once; a tap it takes goes no further. What is left reaches the
// scene's touchBegan / touchMoved / touchEnded. The end of a touch (outside the popup) restarts the
// idle reminder before the scene's touchEnded. The pause popup is the only way back to the board; the
// back key does nothing in any mini-game.
//
// Tap-to-move (Tap_To_Move, game/common/TapToMove.h): a scene names the piece it holds in heldPiece().
// A tap that takes one leaves it held; the next tap, before every other test but the task popup's,
// becomes the scene's move and end there (or, on the piece itself, its end where it began).
//
// Idle reminder (def.idleReminder): ticks every 1.0 s after a first delay d (startIdleReminder(d));
// the 15th tick calls replayTaskVoice() and the count starts again, so the reminder comes d + 14 s
// after the start and then every 15 s.
#include "game/app/StationFacts.h"
#include "game/common/GameLayer.h"
#include "game/common/IdleReminder.h"
#include "game/common/OneFingerDrag.h"
#include "game/common/PraiseVoices.h"
#include "game/common/TapToMove.h"
#include "game/effects/HintAnimation.h"
#include "game/effects/ParticleSetup.h"

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

#include <cstdint>
#include <string>

namespace game {

class CharacterPopup;
class ExitPopUp;
class Hands;

// Whether the level button must be visible to take a tap (one scene does not test it).
enum class LevelButtonVisibility { Required, NotTested };
// On which showings the task popup introduces the game.
enum class TaskPopupOn { FirstShowing, EveryShowing };

// The facts of one mini-game, stated once: a def starts from the frame's defaults and names only what
// differs, e.g. MiniGameDef{"Phase4", MiniGame::Phase4}.withTaskPopup(TaskPopupOn::EveryShowing).
struct MiniGameDef {
    const char* className = ""; // "Phase5": the analytics name is "Lollyvale : Phase5"
    MiniGame miniGame = MiniGame::None;
    int station = 0;               // Which_Level 1 … 7, from the station table
    int* showingCounter = nullptr; // advanced in step 3; null: the scene counts no showings
    float keyBackDelay = 2.0f;     // step 8
    float holdTouches = 0;         // step 9: event delivery off this long; 0: on at once
    TaskPopupOn taskPopup = TaskPopupOn::FirstShowing; // FirstShowing: when the counter is 1
    LevelButtonVisibility levelButton = LevelButtonVisibility::Required;
    bool idleReminder = false; // stopped by a touch, restarted when it ends
    float levelButtonX = 55;   // design x of the level button (y is 960, moved up by I5_Width)
    int particleZ = 100;       // z of the particle layer

    constexpr MiniGameDef(const char* name, MiniGame game)
        : className(name), miniGame(game), station(stationOfMiniGame(game)) {}

    constexpr MiniGameDef withShowingCounter(int* counter) const {
        return with(&MiniGameDef::showingCounter, counter);
    }
    constexpr MiniGameDef withKeyBackDelay(float seconds) const {
        return with(&MiniGameDef::keyBackDelay, seconds);
    }
    constexpr MiniGameDef withHoldTouches(float seconds) const {
        return with(&MiniGameDef::holdTouches, seconds);
    }
    constexpr MiniGameDef withTaskPopup(TaskPopupOn on) const { return with(&MiniGameDef::taskPopup, on); }
    constexpr MiniGameDef withLevelButton(LevelButtonVisibility visibility) const {
        return with(&MiniGameDef::levelButton, visibility);
    }
    constexpr MiniGameDef withIdleReminder() const { return with(&MiniGameDef::idleReminder, true); }
    constexpr MiniGameDef withLevelButtonX(float x) const { return with(&MiniGameDef::levelButtonX, x); }
    constexpr MiniGameDef withParticleZ(int z) const { return with(&MiniGameDef::particleZ, z); }

  private:
    template <typename T> constexpr MiniGameDef with(T MiniGameDef::*field, T value) const {
        MiniGameDef def = *this;
        def.*field = value;
        return def;
    }
};

class MiniGameFrame : public GameLayer {
  public:
    static constexpr int kLayerZ = 100;
    static constexpr int kLevelButtonZ = 1000;
    static constexpr int kTaskPopupZ = 10000;
    static constexpr int kIdleReminderTick = 14; // the tick count read on the tick that reminds

    MiniGameFrame();
    ~MiniGameFrame() override;

    // The scene's facts.
    virtual const MiniGameDef& def() const = 0;
    // Runs the frame's order (see above); false only when the base layer fails.
    bool init() final;

    // Called by the task popup when it is skipped or has finished: the level button shows, then the
    // scene's onTaskPopupClosed().
    void Entry_Sound();
    // Once, 1.0 s after init: the task popup speaks, or, on a showing without it, startLaterShowing().
    void Start_Vocal();
    // One praise voice (right) or one correction voice; scenes that count progress test for the end
    // of their puzzle after the praise.
    virtual void appreciation_Vocal(bool right);
    // One tick of the idle reminder.
    void isGameIdle() { idleReminder_.tick(); }

    // The station this scene belongs to (Which_Level 1 … 7).
    int stationIndex() const { return stationIndex_; }
    eng::Sprite* levelButton() const { return levelButton_.get(); }
    // The task popup of this showing while it lives; null on showings without one.
    CharacterPopup* taskPopup() const;
    ParticleSetup* particleLayer() const { return particleLayer_.get(); }
    HintAnimation* hintLayer() const { return hintLayer_.get(); }
    int idleTickCount() const { return idleReminder_.tickCount(); }
    // The pause popup open on this scene, or null.
    ExitPopUp* pausePopup() const;
    // Tap-to-move: a piece lies held between the tap that lifted it and the one that places it.
    bool isHoldingAPiece() const { return tapToMove_.isHolding(); }

    // The autoplay: the pause popup's "Yes" once it answers, nothing while the task popup shows, else
    // the scene's autoplayPlay(); when that has nothing left to do, the level button.
    void autoplayMove(Hands& hands) final;

    // The level button's default place: design (55, 960), moved up by I5_Width.
    static eng::Vec2 defaultLevelButtonPosition();
    // The point of the completion burst, design (384, 512).
    static eng::Vec2 completionBurstPoint();

  protected:
    // ---- the scene's own parts, called by the frame ----------------------------------------------
    // Step 5: the scene's content.
    virtual void buildContent() {}
    // Whether this showing creates the task popup (by default from def().taskPopup and the counter).
    virtual bool showsTaskPopup() const;
    // After the task popup, with the level button already shown: the first prompts of play.
    virtual void onTaskPopupClosed() {}
    // 1.0 s after init on a showing without the popup: the scene's own opening voice.
    virtual void startLaterShowing() {}
    // The scene's touch rules, after the frame's tests (see above).
    virtual void touchBegan(const eng::Touch& /*touch*/) {}
    virtual void touchMoved(const eng::Touch& /*touch*/) {}
    virtual void touchEnded(const eng::Touch& /*touch*/) {}
    // The piece a drag holds now, for tap-to-move; none by default, so that gestures stay drags.
    virtual HeldPiece heldPiece() const { return {}; }
    // The autoplay's next move in play; false when nothing is left to do but leave.
    virtual bool autoplayPlay(Hands& /*hands*/) { return false; }

    // ---- pieces the scenes use ---------------------------------------------------------------------
    // The one finger that owns a drag; the frame ignores the others while it is taken.
    OneFingerDrag& fingerDrag() { return fingerDrag_; }
    void showLevelButton();
    void hideLevelButton();
    // Event delivery off now and on again after `seconds` (the input locks of the scenes).
    void holdTouchesFor(float seconds);
    // Event delivery on after `seconds`, without switching it off now.
    void scheduleTouchEnable(float seconds);

    // The idle reminder.
    void startIdleReminder(float firstDelay) { idleReminder_.start(firstDelay); }
    void stopIdleReminder() { idleReminder_.stop(); }
    // What the 15th idle tick says: the scene's current task voice.
    virtual void replayTaskVoice() {}
    // Guided play: a scene whose def has no idle reminder may still have one (its task voice).
    virtual bool remindsWhenGuided() const { return false; }
    bool hasIdleReminder() const;

    // The completion pattern's pieces.
    void startSmallBurst(eng::Vec2 point, float delay = 0);
    void startCompletionBurst(float delay = 0);
    void startLevelButtonPulse();
    // Replaces the running scene with a new showing of T through a fade of `fadeSeconds`, unless
    // the child is leaving for the board: after "Yes" the pause popup lets the scene run again for a
    // moment, and a pending next showing must not take the place of the board.
    template <typename T> void replaceWithNextShowing(double fadeSeconds) {
        if (!isLeavingForTheBoard())
            replaceScene(GameLayer::createScene<T>(), fadeSeconds);
    }
    // A pause popup is open on this scene.
    bool isLeavingForTheBoard() const;

    // A sound effect (no loop, pitch 1, pan 0, gain 1); returns its effect id.
    static int playEffect(const std::string& file);
    static void stopEffect(int effectId);

    // The back key does nothing in a mini-game.
    void onKeyReleased(eng::KeyCode /*key*/) override {}

    bool onTouchesBegan(const eng::Touch& touch) final;
    void onTouchesMoved(const eng::Touch& touch) final;
    void onTouchesEnded(const eng::Touch& touch) final;

  private:
    void addParticleAndHintLayers(int particleZ);
    void createLevelButton(eng::Vec2 position);
    void createTaskPopup();
    void scheduleStartVocal();
    // The level button's tap: when the last touch lies on the button, the button is not busy (tag 10)
    // and, unless the scene waives it, visible: button sound, a short bounce, then the pause popup
    // over the paused scene. True when the tap was taken.
    bool handleLevelButton();
    void openPausePopup();
    static void replaceScene(const eng::Ptr<eng::Scene>& next, double fadeSeconds);
    void restartIdleReminderAfterTouch();

    int stationIndex_ = 0;
    IdleReminder idleReminder_{this, kIdleReminderTick, [this] { replayTaskVoice(); }};
    OneFingerDrag fingerDrag_;
    TapToMove tapToMove_;
    eng::Ptr<ParticleSetup> particleLayer_;
    eng::Ptr<HintAnimation> hintLayer_;
    eng::Ptr<eng::Sprite> levelButton_;
    eng::Ptr<CharacterPopup> taskPopup_;
    bool autoplayAskedToLeave_ = false; // the autoplay tapped the level button: its game is played out
};

} // namespace game
