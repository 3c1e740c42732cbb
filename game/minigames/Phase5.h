#pragma once
// Phase5: the lollipop patterns, a station's mini-game.
//
// Six lollipops stand side by side, each a column of six candies of one kind (columns 1–4 a shuffle
// of the four kinds, column 5 kind 1 or 2, column 6 kind 3 or 4). Two to four lollipops miss one
// candy each: a gap keeps its picture, place and tag (the kind) and is only hidden. A panel at the
// bottom holds eight loose candies, two of every kind, in one of five fixed orders. The child drags a
// candy (it rides 40 above the finger) and lets it go: closer than 40 to a gap of its own kind it
// fills that gap (any column's); near any other column candy it is corrected; either way a candy not
// placed flies home in 0.2 s. Items and candies are numbered from 1; candies of a column from the
// lowest.
//
// Three puzzles are played in a row, one showing each (Phs2_View_Counter counts them): the first and
// the second are replaced by the next showing, the third ends with the burst, the closing voice and
// the pulsing level button. One finger drags at a time; an item still fading in, rippling, pulsing
// or flying home cannot be picked, and the next item under the finger is tried instead.
#include "game/minigames/MiniGameFrame.h"

#include "engine/render/Sprite.h"

#include <array>

namespace game {

class Phase5 : public MiniGameFrame {
  public:
    static const MiniGameDef kDef;
    static constexpr int kColumns = 6;
    static constexpr int kCandiesPerColumn = 6;
    static constexpr int kItems = 8;
    static constexpr int kKinds = 4;
    static constexpr int kArrangements = 5;
    static constexpr int kNoItem = 0;
    // A candy let go closer than this (points) to a gap of its kind fills it; closer than this to
    // any other column candy it is corrected.
    static constexpr float kDropDistance = 40;
    // How far above the finger the dragged candy rides (design units).
    static constexpr float kRideAboveFinger = 40;
    static constexpr double kFlyHomeSeconds = 0.2;

    // The panel's kinds of items 1–8, for arrangements 1–5.
    static const std::array<std::array<int, kItems>, kArrangements> kArrangementKinds;

    static eng::Ptr<eng::Scene> createScene() { return GameLayer::createScene<Phase5>(); }
    const MiniGameDef& def() const override { return kDef; }

    // The ripple along the panel: item k pops after 0.2·(k − 1) s.
    void item_Starting_Effect();

    // ---- the puzzle -----------------------------------------------------------------------------
    int columnKind(int column) const { return columnKinds_.at(column - 1); }
    int gapCount() const { return gapCount_; }
    int filledCount() const { return filledCount_; }
    int arrangement() const { return arrangement_; }
    int pickedItem() const { return pickedItem_; }
    int itemKind(int item) const { return kArrangementKinds.at(arrangement_ - 1).at(item - 1); }
    eng::Sprite* candy(int column, int row) const { return candies_.at(column - 1).at(row - 1).get(); }
    eng::Sprite* panelItem(int item) const { return items_.at(item - 1).get(); }
    eng::Vec2 itemHome(int item) const { return homes_.at(item - 1); }
    // The row of column `column`'s gap, 0 when the column has none.
    int gapRow(int column) const;
    // Where a placed item goes: far outside the screen, never to be used again.
    static eng::Vec2 placedItemPoint() { return {100000, 100000}; }

  protected:
    void buildContent() override;
    void onTaskPopupClosed() override;
    void startLaterShowing() override;
    void touchBegan(const eng::Touch& touch) override;
    void touchMoved(const eng::Touch& touch) override;
    void touchEnded(const eng::Touch& touch) override;
    HeldPiece heldPiece() const override;
    void replayTaskVoice() override;
    bool autoplayPlay(Hands& hands) override;

  private:
    void drawPuzzle();
    void createColumns();
    void createPanel();
    void startPlayPrompts();
    void showDragHint();
    // The first hidden candy, columns 1–6 and each from the lowest, that `accepts` takes.
    template <typename Accepts> eng::Sprite* firstHiddenCandy(Accepts accepts) const;
    bool isNearAnyColumnCandy(eng::Vec2 point) const;
    void fillGap(eng::Sprite* gap);
    void sendPickedItemHome();
    void completePuzzle();
    bool isAtRest(int item) const;

    std::array<int, kColumns> columnKinds_{};
    int gapCount_ = 0;
    int filledCount_ = 0;
    int arrangement_ = 1;
    int pickedItem_ = kNoItem;
    std::array<std::array<eng::Ptr<eng::Sprite>, kCandiesPerColumn>, kColumns> candies_;
    std::array<eng::Ptr<eng::Sprite>, kItems> items_;
    std::array<eng::Vec2, kItems> homes_;
    eng::Ptr<eng::Sprite> background_;
    eng::Ptr<eng::Sprite> bed_;
    eng::Ptr<eng::Sprite> panel_;
};

} // namespace game
