#pragma once
// Phase2: the chocolate decoration, a station's mini-game.
//
// A large chocolate shows the outlines (shadows) of its decorations; the decorations lie in a tray
// panel at the bottom. The child drags each onto its own shadow: dropped closer than 30 it snaps in
// place with a small burst and a praise voice; anywhere else it flies back to the panel (with the
// correction voices when it came within 60 of some shadow) and input rests for 0.5 s. Three
// chocolates are played in a row, one showing each (Phs1_Which_Item counts them): the first has six
// slots of which one is an empty placeholder, the others eight pieces. After the third the
// completion burst plays and the level button pulses.
//
// Pieces are numbered 1 … piece count. One finger drags at a time: a second finger neither takes
// another piece nor moves the one being dragged, and the level button waits until the piece is down.
#include "game/minigames/MiniGameFrame.h"

#include "engine/render/Sprite.h"

#include <array>

namespace game {

class Phase2 : public MiniGameFrame {
  public:
    static const MiniGameDef kDef;
    static constexpr int kMaxPieces = 8;
    static constexpr float kRightPlaceDistance = 30;
    static constexpr float kNearShadowDistance = 60;
    static constexpr float kReturnLockSeconds = 0.5f;

    static eng::Ptr<eng::Scene> createScene() { return GameLayer::createScene<Phase2>(); }

    const MiniGameDef& def() const override { return kDef; }
    // The panel pieces' entrance, once 2.0 s after init.
    void item_Starting_Effect();
    // The dragged piece's shadow blinks, every frame.
    void item_Shadow_Effect();

    // Which chocolate this showing plays (1 … 3).
    int chocolate() const { return chocolate_; }
    int pieceCount() const { return pieceCount_; }
    int placedCount() const { return placedCount_; }
    int selectedPiece() const { return selectedPiece_; }
    eng::Sprite* shadow(int piece) const { return pieces_.at(piece - 1).shadow.get(); }
    eng::Sprite* panelPiece(int piece) const { return pieces_.at(piece - 1).panelPiece.get(); }
    eng::Sprite* movingPiece(int piece) const { return pieces_.at(piece - 1).movingPiece.get(); }
    eng::Vec2 shadowPosition(int piece) const { return pieces_.at(piece - 1).shadowPosition; }
    eng::Vec2 panelSlot(int piece) const { return pieces_.at(piece - 1).panelSlot; }
    eng::Sprite* background() const { return background_.get(); }
    // Where a piece waits while it is not dragged: far off screen.
    static eng::Vec2 placeholderPoint() { return {100000, 100000}; }

  protected:
    void buildContent() override;
    void onTaskPopupClosed() override;
    void startLaterShowing() override;
    void replayTaskVoice() override;
    bool remindsWhenGuided() const override { return true; }
    void touchBegan(const eng::Touch& touch) override;
    void touchMoved(const eng::Touch& touch) override;
    void touchEnded(const eng::Touch& touch) override;
    HeldPiece heldPiece() const override;
    bool autoplayPlay(Hands& hands) override;

  private:
    struct Piece {
        eng::Vec2 shadowPosition;
        int shadowZ = 0;
        eng::Vec2 panelSlot;
        eng::Ptr<eng::Sprite> shadow;
        eng::Ptr<eng::Sprite> panelPiece;
        eng::Ptr<eng::Sprite> movingPiece;
    };
    static constexpr int kNoPiece = 0;

    void fillPositions();
    void createPieces();
    Piece& selected() { return pieces_.at(selectedPiece_ - 1); }
    void placeSelectedPiece();
    void returnSelectedPiece();
    bool isNearAnyShadow(eng::Vec2 point) const;
    void completeChocolate();
    void bounceAllPieces();

    int chocolate_ = 0;
    int pieceCount_ = 0;
    int selectedPiece_ = kNoPiece;
    int placedCount_ = 0;
    std::array<Piece, kMaxPieces> pieces_;
    eng::Ptr<eng::Sprite> background_;
    eng::Ptr<eng::Sprite> panel_;
};

} // namespace game
