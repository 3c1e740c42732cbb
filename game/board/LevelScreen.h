#pragma once
// LevelScreen: the board scene, a winding candy path of 100 numbered tiles.
//
// The child taps the small die button, then the big die that opens over the board, then the tile that
// blinks; the heroine walks there tile by tile, 0.4 s a tile. The cat takes its turn by itself: it
// jumps, rolls and walks. The speaking heroine character in the lower right corner introduces a new
// game, praises each roll, reacts when tapped and reminds an idle child whose turn it is. A heroine
// arriving on a station she claimed with this roll celebrates and opens the station's mini-game.
//
// A new LevelScreen is built every time the board is shown; all it needs to go on with a game is the
// shared game state (GameState.h) and the rules (BoardRules.h). What only this showing knows is the
// current roll, the station flag and the idle tick count.
//
// Busy rules: for the first 1.6 s every touch is refused (the touch lock); while the background runs
// an action (the introduction, a prompt, the wait before the cat or the mini-game) only the home
// button reacts; while the big die is open only the die reacts; a node tagged kBusyTag ignores taps.
#include "game/common/GameLayer.h"
#include "game/common/IdleReminder.h"

#include "engine/core/Node.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"

#include <array>

namespace game {

class HintAnimation;
class ParticleSetup;

class LevelScreen : public GameLayer {
  public:
    static constexpr int kTileCount = 100;
    static constexpr int kDieFrames = 143;
    // The idle count read on the tick that reminds: the reminder comes 10 s after a touch ends.
    static constexpr int kIdleRemindTick = 9;

    static eng::Ptr<eng::Scene> createScene();
    bool init() override;

    // ---- the rules' operations ----------------------------------------------------------------------
    // Rolls for the figure whose turn it is and presents the roll.
    void dice_Effect();
    // One tile on towards the target, or the end of the walk.
    void char1_Move();
    void char2_Move();
    // The cat's turn: it jumps, waits and rolls; nothing on the heroine's turn.
    void cat_Turn_AutoOpen_Dice();
    // Opens the mini-game of Which_Level (after the board reset for the last station).
    void redirectToLevel();

    // ---- the heroine character and the prompts -------------------------------------------------------
    void Start_Vocal();
    void Entry_Sound();
    void appreciation_Vocal(bool right);
    // One tick of the idle reminder: "Its my  turn.mp3" (or the cat's turn) on the 10th idle second.
    void isGameIdle() { idleReminder_.tick(); }
    void char_Random_Anim();
    void showFullAd();

    // ---- parts and state, for the tests ----------------------------------------------------------------
    HintAnimation* hintLayer() const { return hintLayer_.get(); }
    ParticleSetup* particleLayer() const { return particleLayer_.get(); }
    eng::Layer* boardLayer() const { return boardLayer_.get(); }
    eng::Sprite* background() const { return background_.get(); }
    eng::Sprite* touchLock() const { return touchLock_.get(); }
    eng::Sprite* smallDieButton() const { return smallDie_.get(); }
    eng::Layer* dieOverlay() const { return dieOverlay_.get(); }
    eng::Sprite* bigDie() const { return die_.get(); }
    eng::Sprite* tileNumber(int tile) const;
    eng::Sprite* heroineToken() const { return heroineToken_.get(); }
    eng::Sprite* catToken() const { return catToken_.get(); }
    eng::SkeletonNode* heroineCharacter() const { return character_.get(); }
    eng::Sprite* homeButton() const { return homeButton_.get(); }
    bool isDieOverlayOpen() const;
    bool hasStationFlag() const { return stationFlag_; }
    int getCurrentRoll() const { return currentRoll_; }
    int getIdleTickCount() const { return idleReminder_.tickCount(); }

    // The autoplay: the big die, then the blinking tile, then the small die; now and then the child
    // dawdles long enough to hear the reminder.
    void autoplayMove(Hands& hands) override;

  protected:
    bool onTouchesBegan(const eng::Touch& touch) override;
    void onTouchesEnded(const eng::Touch& touch) override;
    void onKeyReleased(eng::KeyCode key) override;

  private:
    void finishLeftGame();
    void createLayers();
    void createBoardPictures();
    void createSmallDie();
    void createTiles();
    void createTokens();
    void createDieOverlay();
    void createHeroineCharacter();
    void startShowing();
    void promptTurn();
    void resumeInterruptedWalk();
    void createHomeButton();

    void remindOfTheTurn();
    void showDieHint();
    void blinkTile(int tile);
    void stopTileBlink(int tile);
    // Guided play (Guided_Play): the hand on the tile and the tile on top ("Tap the shining number!" is
    // said as the die lands).
    void guideToTile(int tile);
    bool isTileToTap(int tile) const;
    void afterHeroineRoll();
    void heroineArrived(bool openStation);
    void openStationWhenItsPartIsIn(int station, bool waited);
    void catArrived();
    void leaveForTitle();

    bool tapDie(const eng::Touch& touch);
    bool tapHome(const eng::Touch& touch);
    void tapSmallDie(const eng::Touch& touch);
    void tapHeroineCharacter(const eng::Touch& touch);
    void tapTile(const eng::Touch& touch);

    eng::Ptr<HintAnimation> hintLayer_;
    eng::Ptr<ParticleSetup> particleLayer_;
    eng::Ptr<eng::Layer> boardLayer_;
    eng::Ptr<eng::Sprite> background_;
    eng::Ptr<eng::Sprite> path_;
    eng::Ptr<eng::Sprite> touchLock_;
    eng::Ptr<eng::Sprite> diePlate_;
    eng::Ptr<eng::Sprite> smallDie_;
    std::array<eng::Vec2, kTileCount + 1> tilePositions_{};
    std::array<eng::Ptr<eng::Sprite>, kTileCount + 1> tileNumbers_{};
    eng::Ptr<eng::Sprite> heroineToken_;
    eng::Ptr<eng::Sprite> catToken_;
    eng::Ptr<eng::Layer> dieOverlay_;
    eng::Ptr<eng::Sprite> die_;
    eng::Ptr<eng::SkeletonNode> character_;
    eng::Vec2 characterRestingPlace_;
    eng::Ptr<eng::Sprite> homeButton_;

    int currentRoll_ = 0;
    bool stationFlag_ = false;
    IdleReminder idleReminder_{this, kIdleRemindTick, [this] { remindOfTheTurn(); }};
};

} // namespace game
