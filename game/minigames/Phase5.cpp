/*
 * Builds and plays a drag puzzle: six columns of candies, each of one kind, in which some columns
 * miss a candy, and a panel of eight candies to fill the gaps with. buildContent draws the puzzle
 * first, because createColumns and createPanel read the kinds, gap count and arrangement it
 * stores. A gap is an invisible column candy, and node tags carry the kinds that the touch code
 * compares. pickedItem_ and fingerDrag() hold the current drag from touchBegan to touchEnded,
 * which ends in fillGap or sendPickedItemHome; the last gap filled leads to completePuzzle.
 */
#include "game/minigames/Phase5.h"

#include "game/app/GameState.h"
#include "game/common/GuidedPlay.h"
#include "game/common/Hands.h"
#include "game/common/Layout.h"
#include "game/common/RandomDraws.h"
#include "game/common/SceneHelpers.h"

#include <numeric>
#include <string>

namespace game {

namespace {

constexpr float kColumnX[Phase5::kColumns] = {190, 280, 370, 460, 555, 645};
// These are the feet of the candies, since createColumns anchors them at the bottom centre. The
// panel candies have the same anchor, so drop distances are measured from foot to foot.
constexpr float kRowY[Phase5::kCandiesPerColumn] = {335, 446, 557, 667, 778, 887};
constexpr int kCandyZ = 1;
constexpr int kPanelZ = 10;
// Above both the panel and the columns, so a dragged candy is drawn over them.
constexpr int kItemZ = 15;
const char* const kTaskVoice = "Complete the pattern.mp3";

std::string candyFile(int kind) {
    return "Phs5_Candy" + std::to_string(kind) + ".png";
}

// A squash: up to `factor` times the height in 0.1 s and back in 0.1 s.
eng::Ptr<eng::FiniteTimeAction> squash(float factor) {
    // The scales are absolute targets, so the candy ends at POSX(), POSY() whatever scale it
    // started from.
    return eng::seq({eng::scaleTo(0.1, POSX(), factor * POSY()), eng::scaleTo(0.1, POSX(), POSY())});
}

// The caller sets the opacity to 0 first. The delay and the fade make one running action of 2 s,
// during which isAtRest refuses a panel candy.
eng::Ptr<eng::FiniteTimeAction> fadeInAfterASecond() {
    return eng::seq({eng::delay(1.0), eng::fadeTo(1.0, 255)});
}

} // namespace

// The showing counter is Phs2_View_Counter; the first puzzle introduces the task.
const MiniGameDef Phase5::kDef = MiniGameDef{"Phase5", MiniGame::Phase5}
                                     .withShowingCounter(&Phs2_View_Counter)
                                     .withHoldTouches(2.0f)
                                     .withIdleReminder();

// Each holds every kind twice, so any choice of gaps can be filled.
const std::array<std::array<int, Phase5::kItems>, Phase5::kArrangements> Phase5::kArrangementKinds{{
    {1, 2, 2, 3, 1, 4, 4, 3},
    {3, 1, 4, 4, 3, 2, 1, 2},
    {2, 4, 1, 1, 3, 2, 4, 3},
    {4, 3, 2, 1, 1, 3, 4, 2},
    {4, 3, 3, 2, 1, 2, 4, 1},
}};

void Phase5::buildContent() {
    background_ = createSprite(this, "Phs5_Bg.png", design(384, 512));
    bed_ = createSprite(this, "Phs5_Sand2.png", design(419, 614));
    drawPuzzle();
    createColumns();
    createPanel();
}

void Phase5::drawPuzzle() {
    std::array<int, kKinds> kinds{1, 2, 3, 4};
    shuffleFromLastIndex(kinds);
    for (int c = 0; c < kKinds; ++c)
        columnKinds_[c] = kinds[c];
    // The first four columns show each kind once; the fifth repeats kind 1 or 2 and the sixth kind
    // 3 or 4. No kind therefore stands in more than two columns, which is what the two panel
    // candies of each kind can serve.
    columnKinds_[4] = 1 + drawBelow(2);
    columnKinds_[5] = 3 + drawBelow(2);
    gapCount_ = 2 + drawBelow(3);
    arrangement_ = 1 + drawBelow(kArrangements);
}

void Phase5::createColumns() {
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kCandiesPerColumn; ++r) {
            eng::Ptr<eng::Sprite> candy =
                createSprite(this, candyFile(columnKinds_[c]), design(kColumnX[c], kRowY[r]), kCandyZ);
            candy->setAnchorPoint({0.5f, 0});
            candy->setTag(columnKinds_[c]);
            candy->setOpacity(0);
            candy->runAction(fadeInAfterASecond());
            candies_[c][r] = candy;
        }
    // The 2nd to the (gap count + 1)th column of a shuffle get a gap, each in a row of its own draw.
    std::array<int, kColumns> order{};
    std::iota(order.begin(), order.end(), 1);
    shuffleFromLastIndex(order);
    // With the order 3, 6, 1, 5, 2, 4 and two gaps, columns 6 and 1 lose a candy. There are at
    // most four gaps, so the index stays inside the order, and as its columns differ no column
    // gets two gaps.
    for (int g = 1; g <= gapCount_; ++g)
        candies_[order[g] - 1][drawBelow(kCandiesPerColumn)]->setVisible(false);
}

void Phase5::createPanel() {
    panel_ = createSprite(this, "Phs5_Panel.png", eng::Vec2(384 * POSX(), 145 * POSY() - I5_Width), kPanelZ);
    for (int k = 0; k < kItems; ++k) {
        // Before scaling, the homes run from x = 65 in steps of 90 to 65 + 90 * 7 = 695.
        homes_[k] = {POSX() * (65 + 90 * k), 35 * POSY() - I5_Width};
        int kind = kArrangementKinds[arrangement_ - 1][k];
        eng::Ptr<eng::Sprite> item = createSprite(this, candyFile(kind), homes_[k], kItemZ);
        item->setAnchorPoint({0.5f, 0});
        item->setTag(kind);
        item->setOpacity(0);
        item->runAction(fadeInAfterASecond());
        items_[k] = item;
    }
}

// Column and result count from 1. The result is 0 for a column that never had a gap and also for
// one whose gap is filled, since fillGap makes the candy visible again.
int Phase5::gapRow(int column) const {
    for (int r = 0; r < kCandiesPerColumn; ++r)
        if (!candies_.at(column - 1)[r]->isVisible())
            return r + 1;
    return 0;
}

// Searches column by column and asks accepts only about hidden candies. Returns null when none
// passes.
template <typename Accepts> eng::Sprite* Phase5::firstHiddenCandy(Accepts accepts) const {
    for (const auto& column : candies_)
        for (const eng::Ptr<eng::Sprite>& candy : column)
            if (!candy->isVisible() && accepts(candy.get()))
                return candy.get();
    return nullptr;
}

// ---- prompts ----------------------------------------------------------------------------------------

void Phase5::item_Starting_Effect() {
    // The ripple runs along the panel: the last candy starts after 0.2 * 7 = 1.4 s and ends at 1.6
    // s. Waiting counts as a running action, so a candy can't be picked until its own squash is
    // over.
    for (int k = 0; k < kItems; ++k)
        items_[k]->runAction(eng::seq({eng::delay(0.2 * k), squash(1.15f)}));
}

void Phase5::startPlayPrompts() {
    playEffect(kTaskVoice);
    item_Starting_Effect();
    startIdleReminder(1.0f);
}

void Phase5::onTaskPopupClosed() {
    startPlayPrompts();
    // The drag hint belongs to this path alone; startLaterShowing gives the same prompts without
    // it.
    showDragHint();
}

void Phase5::startLaterShowing() {
    startPlayPrompts();
}

void Phase5::replayTaskVoice() {
    playEffect(kTaskVoice);
}

void Phase5::showDragHint() {
    for (int k = 0; k < kItems; ++k) {
        int kind = items_[k]->getTag();
        // Only the kind has to match. With gaps of kinds 2 and 4 and a panel beginning 1, 2, the
        // first candy is skipped and the hint starts from the second.
        eng::Sprite* gap = firstHiddenCandy([kind](eng::Sprite* candy) { return candy->getTag() == kind; });
        if (!gap)
            continue;
        eng::Vec2 from = items_[k]->getPosition() + eng::Vec2(20 * POSX(), 20 * POSY());
        eng::Vec2 to = gap->getPosition() + eng::Vec2(20 * POSX(), 0);
        if (hintLayer())
            hintLayer()->OneWayHintAnimation(0, from.x, from.y, to.x, to.y, HintAnimation::kHintForever, 1);
        return;
    }
}

// ---- touches ----------------------------------------------------------------------------------------

bool Phase5::isAtRest(int item) const {
    // Fading in, rippling and flying home are all running actions. A candy taken during its flight
    // home would be pulled between the move and the finger.
    return items_.at(item - 1)->getNumberOfRunningActions() == 0;
}

void Phase5::touchBegan(const eng::Touch& touch) {
    // While the level button opens the pause popup no item is taken: the popup would freeze the drag
    // and its candy would never come down.
    if (levelButton()->getTag() == kBusyTag)
        return;
    eng::Vec2 point = lastTouchPosition();
    for (int k = 1; k <= kItems; ++k) {
        eng::Sprite* item = panelItem(k);
        if (!item->getBoundingBox().containsPoint(point) || !isAtRest(k))
            continue;
        playEffect("candy pick.mp3");
        pickedItem_ = k;
        fingerDrag().take(touch);
        // This changes the scale only, so it can run while touchMoved sets the position.
        item->runAction(eng::seq({squash(1.1f), squash(1.1f)}));
        if (hintLayer())
            hintLayer()->HideHint();
        return;
    }
}

void Phase5::touchMoved(const eng::Touch& touch) {
    if (pickedItem_ == kNoItem || !fingerDrag().isOwnedBy(touch))
        return;
    eng::Vec2 point = lastTouchPosition();
    // touchEnded judges the drop by this raised position, not by the finger's.
    panelItem(pickedItem_)->setPosition(point.x, point.y + kRideAboveFinger * POSY());
}

void Phase5::touchEnded(const eng::Touch& touch) {
    if (pickedItem_ == kNoItem || !fingerDrag().isOwnedBy(touch))
        return;
    eng::Sprite* item = panelItem(pickedItem_);
    eng::Vec2 at = item->getPosition();
    int kind = item->getTag();
    // Kind and distance must both fit. If several gaps qualify, the first in column order is
    // taken, not the nearest.
    eng::Sprite* gap = firstHiddenCandy([at, kind](eng::Sprite* candy) {
        return candy->getTag() == kind && candy->getPosition().distance(at) < forgivingSnap(kDropDistance);
    });
    if (gap) {
        fillGap(gap);
        return;
    }
    // Guided play: a near miss of a gap it fits goes home with the return sound alone.
    const bool nearMiss = Guided_Play && firstHiddenCandy([at, kind](eng::Sprite* candy) {
                                             return candy->getTag() == kind &&
                                                    candy->getPosition().distance(at) < 2 * kDropDistance;
                                         }) != nullptr;
    // The wrong sound and the correction need a drop close to a column candy. A candy let go
    // elsewhere, for instance over the panel, just flies home.
    if (!nearMiss && isNearAnyColumnCandy(at)) {
        playEffect("wrong object put.mp3");
        appreciation_Vocal(false);
    }
    sendPickedItemHome();
}

HeldPiece Phase5::heldPiece() const {
    if (pickedItem_ == kNoItem)
        return {};
    return {panelItem(pickedItem_)};
}

// Hidden candies count too, so a drop on a gap of another kind is a wrong answer.
bool Phase5::isNearAnyColumnCandy(eng::Vec2 point) const {
    for (const auto& column : candies_)
        for (const eng::Ptr<eng::Sprite>& candy : column)
            if (candy->getPosition().distance(point) < kDropDistance)
                return true;
    return false;
}

void Phase5::fillGap(eng::Sprite* gap) {
    playEffect("candy put.mp3");
    ++filledCount_;
    // The panel candy leaves and the hidden column candy appears in its stead. This has to come
    // before pickedItem_ is reset, since it looks the candy up by that number.
    panelItem(pickedItem_)->setPosition(placedItemPoint());
    pickedItem_ = kNoItem;
    fingerDrag().release();
    // Visibility is the only record of a gap, so from here on firstHiddenCandy and gapRow pass
    // over it.
    gap->setVisible(true);
    gap->runAction(squash(1.1f));
    startSmallBurst(gap->getPosition() + eng::Vec2(0, 30 * POSY()));
    appreciation_Vocal(true);
    if (filledCount_ >= gapCount_)
        completePuzzle();
}

void Phase5::sendPickedItemHome() {
    playEffect("object back to place.mp3");
    // The flight starts while pickedItem_ still names the candy. Until it lands, isAtRest keeps
    // the candy from being picked again.
    panelItem(pickedItem_)->runAction(eng::moveTo(kFlyHomeSeconds, itemHome(pickedItem_)));
    pickedItem_ = kNoItem;
    fingerDrag().release();
}

void Phase5::completePuzzle() {
    // Showings 1 and 2 lead to the next puzzle after a second; from the third on the finale below
    // runs instead.
    if (Phs2_View_Counter <= 2) {
        playEffect(Phs2_View_Counter == 1 ? "first object complete particle.mp3"
                                          : "second object complete particle.mp3");
        runAction(eng::seq({eng::delay(1.0), eng::call([this] { replaceWithNextShowing<Phase5>(1.0); })}));
        return;
    }
    Touch_Disable();
    playEffect("third object complete particle.mp3");
    playEffect("We have filled the lollipops.mp3");
    // The burst starts at 0.5 s, and touches stay off until 0.5 + 6.5 = 7 s, when the level button
    // begins to pulse.
    runAction(eng::seq(
        {eng::delay(0.5), eng::call([this] { startCompletionBurst(); }), eng::delay(6.5), eng::call([this] {
             Touch_Enable();
             startLevelButtonPulse();
         })}));
}

// ---- autoplay -------------------------------------------------------------------------------------

bool Phase5::autoplayPlay(Hands& hands) {
    if (filledCount_ >= gapCount_)
        return Phs2_View_Counter < 3; // the next puzzle comes by itself; after the third, leave
    for (int c = 1; c <= kColumns; ++c) {
        int row = gapRow(c);
        if (row == 0)
            continue;
        for (int k = 1; k <= kItems; ++k) {
            // The position test passes over candies already used, which fillGap has moved away
            // from their homes.
            if (itemKind(k) != columnKind(c) || !isAtRest(k) || itemHome(k) != panelItem(k)->getPosition())
                continue;
            // The candy rides above the finger: let go below the gap. A child sometimes lets go on a
            // candy already standing, or short of the gap, and the candy flies home.
            eng::Vec2 target = candy(c, row)->getPosition();
            if (hands.makesMistake()) {
                // A neighbour in the same column: row 6 gives 5, row 2 gives 3. It is sure to be
                // standing, as a column has at most one gap.
                int shownRow = row == kCandiesPerColumn ? row - 1 : row + 1;
                target = hands.pick(2) == 0 ? candy(c, shownRow)->getPosition() : target - eng::Vec2(0, 60);
            }
            target = target - eng::Vec2(0, kRideAboveFinger * POSY());
            hands.drag(Hands::centreOf(panelItem(k)), Hands::onScreen(this, target), 0.5);
            return true;
        }
    }
    return true; // the candies still fade in, ripple or fly home
}

} // namespace game
