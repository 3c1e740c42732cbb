#pragma once
// MiniGameFrame: what every station mini-game (Phase2 … Phase8) is built on.
//
// A mini-game owns a particle layer, a hint layer, the level button and, on the showings that have
// one, the task popup. Its init() calls the frame's steps in this order and puts its own content
// between step 4 and step 6 (a scene may move a step where its own order differs):
//
//     bool Phase5::init() {
//         if (!initMiniGame("Phase5", 4))        // 1, 2: base layer, analytics name, Which_Level
//             return false;
//         ++Phs2_View_Counter;                   // 3: the scene's showing counter
//         addParticleAndHintLayers();            // 4
//         ... the scene's own content ...        // 5
//         createLevelButton();                   // 6: hidden
//         if (Phs2_View_Counter == 1)
//             createTaskPopup();                 //    the popup hands over through Entry_Sound
//         else
//             showLevelButton();
//         scheduleStartVocal();                  // 7: Start_Vocal once after 1.0 s
//         scheduleEnableKeyBack(2.0f);           // 8: the back key (which does nothing) after 2.0 s
//         holdTouchesFor(2.0f);                  // 9: only the scenes that start without touches
//         squeezeForTallScreen();                // 10
//         return true;
//     }
//
// Touches: while the task popup shows (Is_Char_Popup) a mini-game's onTouchesBegan returns at once;
// the popup's own listener still gets the touch for its skip button. Right after that test the scene
// calls handleLevelButton(), which opens the pause popup; the pause popup is the only way back to
// the board. The back key does nothing in any mini-game.
//
// Idle reminder (scenes that have one): startIdleReminder(d) ticks isGameIdle() every 1.0 s after a
// first delay d; the 15th tick calls replayTaskVoice() and the count starts again, so the reminder
// comes d + 14 s after the start and then every 15 s. A touch stops it (stopIdleReminder) and its end
// starts it again (restartIdleReminderAfterTouch).
#include "game/common/GameLayer.h"
#include "game/effects/HintAnimation.h"
#include "game/effects/ParticleSetup.h"

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

#include <cstdint>
#include <string>

namespace game {

class CharacterPopup;

class MiniGameFrame : public GameLayer {
  public:
    static constexpr int kLayerZ = 100;
    static constexpr int kLevelButtonZ = 1000;
    static constexpr int kTaskPopupZ = 10000;
    static constexpr int kIdleReminderTick = 14; // the tick count read on the tick that reminds

    MiniGameFrame();
    ~MiniGameFrame() override;

    // Called by the task popup when it is skipped or has finished. Shows the level button; a scene
    // that overrides it shows the button first and then starts its play prompts.
    virtual void Entry_Sound();
    // Once, 1.0 s after init: the task popup speaks. Scenes say what a showing without popup does.
    virtual void Start_Vocal();
    // One praise voice (right) or one correction voice; scenes that count progress test for the end
    // of their puzzle after the praise.
    virtual void appreciation_Vocal(bool right);
    // One tick of the idle reminder.
    void isGameIdle();

    // The station this scene belongs to (Which_Level 1 … 7).
    int stationIndex() const { return stationIndex_; }
    eng::Sprite* levelButton() const { return levelButton_.get(); }
    // The task popup of this showing while it lives; null on showings without one.
    CharacterPopup* taskPopup() const;
    ParticleSetup* particleLayer() const { return particleLayer_.get(); }
    HintAnimation* hintLayer() const { return hintLayer_.get(); }
    int idleTickCount() const { return idleTicks_; }

    // The level button's default place: design (55, 960), moved up by I5_Width.
    static eng::Vec2 defaultLevelButtonPosition();
    // The point of the completion burst, design (384, 512).
    static eng::Vec2 completionBurstPoint();

  protected:
    // Steps 1 and 2: the base layer with the analytics name "Lollyvale : " + className, then
    // Which_Level = stationIndex. False only when the base layer fails.
    bool initMiniGame(const std::string& className, int stationIndex);
    // Step 4: the particle layer (z particleZ) and the hint layer (z 100).
    void addParticleAndHintLayers(int particleZ = kLayerZ);
    // Step 6: "Setting_Level.png" at z 1000, scaled to the average scale, hidden, tag 0.
    void createLevelButton();
    void createLevelButton(eng::Vec2 position);
    // Step 6 on the showings that introduce the task: the popup at z 10000 (it sets Is_Char_Popup).
    void createTaskPopup();
    void showLevelButton();
    void hideLevelButton();
    // Step 7: Start_Vocal once after 1.0 s.
    void scheduleStartVocal();
    // Event delivery off now and on again after `seconds` (the input locks of the scenes).
    void holdTouchesFor(float seconds);
    // Event delivery on after `seconds`, without switching it off now.
    void scheduleTouchEnable(float seconds);

    // The level button's tap, at the start of onTouchesBegan right after the popup test: when the
    // last touch lies on the button, the button is not busy (tag 10) and, unless a scene waives it,
    // visible: button sound, tag 10, a short bounce, then tag 0 and the pause popup over the paused
    // scene. True when the tap was taken.
    enum class LevelButtonVisibility { Required, NotTested };
    bool handleLevelButton(LevelButtonVisibility visibility = LevelButtonVisibility::Required);

    // The idle reminder.
    void startIdleReminder(float firstDelay);
    void stopIdleReminder();
    // The end of a touch outside the task popup: count from 0 again, first tick after 1.0 s.
    void restartIdleReminderAfterTouch();
    // What the 15th idle tick says: the scene's current task voice.
    virtual void replayTaskVoice() {}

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

  private:
    void openPausePopup();
    static void replaceScene(const eng::Ptr<eng::Scene>& next, double fadeSeconds);

    int stationIndex_ = 0;
    int idleTicks_ = 0;
    eng::Ptr<ParticleSetup> particleLayer_;
    eng::Ptr<HintAnimation> hintLayer_;
    eng::Ptr<eng::Sprite> levelButton_;
    eng::Ptr<CharacterPopup> taskPopup_;
};

// The praise voices (r mod 7) and correction voices (r mod 6) of the mini-games.
const char* praiseVoice(uint32_t r);
const char* correctionVoice(uint32_t r);

} // namespace game
