/*
 * Plays a puzzle in which the child drags pieces from a panel onto their shadows on a chocolate.
 * The showing counter picks one of three chocolates, and the first two, once complete, lead to a
 * new showing of the same scene. A piece has three sprites that take turns: the panel piece while
 * it waits, the moving piece from the touch on, and the shadow until its place is filled.
 * touchBegan() sets selectedPiece_ and takes the finger; placing or returning the piece must clear
 * both, or the frame would go on ignoring the other fingers.
 */
#include "game/minigames/Phase2.h"

#include "game/app/GameState.h"
#include "game/common/GuidedPlay.h"
#include "game/common/Hands.h"
#include "game/common/Layout.h"
#include "game/common/SceneHelpers.h"
#include "game/minigames/CharacterPopup.h"

#include <algorithm>
#include <cstdio>

namespace game {

namespace {

// Guided play: the task line comes again this long plus 14 s after the last touch (15 s in all).
constexpr float kGuidedReminderDelay = 1.0f;

// One piece of a chocolate in design units; a placeholder slot has no picture on screen.
struct PieceLayout {
    float shadowX, shadowY;
    // Runs from 1 to 8 in the tables, below the panel at 10, the panel pieces at 12 and the moving
    // pieces at 15. A placed piece takes it over, so it also decides how the finished pieces
    // overlap.
    int shadowZ;
    float panelX, panelY;
    bool placeholder;
};

// Six entries, the fourth a placeholder. buildContent() states the lengths by hand, 6 here and 8
// for the other two, so a longer or shorter table needs a change there too.
constexpr PieceLayout kChocolate1[] = {
    {446, 738, 8, 233, 103, false}, {415, 731, 7, 79, 208, false},  {385, 506, 1, 633, 116, false},
    {0, 0, 6, 0, 0, true},          {363, 582, 5, 444, 204, false}, {405, 446, 5, 374, 80, false},
};
constexpr PieceLayout kChocolate2[] = {
    {489, 501, 8, 675, 152, false}, {311, 650, 7, 480, 96, false},  {134, 748, 6, 62, 226, false},
    {389, 586, 5, 308, 71, false},  {428, 606, 4, 306, 151, false}, {250, 703, 4, 498, 185, false},
    {437, 530, 2, 119, 102, false}, {186, 798, 6, 129, 251, false},
};
constexpr PieceLayout kChocolate3[] = {
    {284, 637, 8, 426, 110, false}, {331, 585, 7, 445, 210, false}, {311, 599, 6, 683, 114, false},
    {295, 617, 5, 583, 153, false}, {587, 400, 7, 279, 170, false}, {243, 615, 8, 354, 131, false},
    {361, 526, 2, 88, 80, false},   {426, 524, 1, 200, 113, false},
};

const PieceLayout* layoutOfChocolate(int chocolate) {
    switch (chocolate) {
    case 1:
        return kChocolate1;
    case 2:
        return kChocolate2;
    default:
        return kChocolate3;
    }
}

// The format takes the chocolate first and the piece second: 1 and 3 in "Phs2_Move_Item%d_%d.png"
// give "Phs2_Move_Item1_3.png".
std::string pieceFile(const char* format, int chocolate, int piece) {
    char name[64];
    std::snprintf(name, sizeof name, format, chocolate, piece);
    return name;
}

// Swells to 110 % and settles in 0.2 s altogether, ending on the given scale whatever the sprite
// had before.
eng::Ptr<eng::FiniteTimeAction> popToScale(float sx, float sy) {
    return eng::seq({eng::scaleTo(0.1, 1.1f * sx, 1.1f * sy), eng::scaleTo(0.1, sx, sy)});
}

} // namespace

// The showing counter is Phs1_Which_Item; the first chocolate introduces the task.
const MiniGameDef Phase2::kDef =
    MiniGameDef{"Phase2", MiniGame::Phase2}.withShowingCounter(&Phs1_Which_Item).withHoldTouches(2.0f);

void Phase2::buildContent() {
    pieceCount_ = Phs1_Which_Item == 1 ? 6 : 8;
    // A counter past 3 (never reached in a game) plays the last chocolate again.
    chocolate_ = std::min(Phs1_Which_Item, 3);

    background_ = createSprite(this, "Phs2_BG.png", eng::Vec2(POSX() * 384, POSY() * 512), 0);
    fillPositions();
    // The placeholder can't be dragged, so it counts as placed from the start: 1 + 5 real pieces
    // reach the pieceCount_ of 6. Without this the first chocolate would never be complete.
    if (chocolate_ == 1)
        placedCount_ = 1;
    createPieces();
    panel_ = createSprite(this, "Phs2_Panel.png", eng::Vec2(384 * POSX(), 155 * POSY() - I5_Width), 10);

    scheduleOnce([this](float) { item_Starting_Effect(); }, 2.0f, "item_Starting_Effect");
    schedule([this](float) { item_Shadow_Effect(); }, "item_Shadow_Effect");
}

void Phase2::fillPositions() {
    const PieceLayout* layout = layoutOfChocolate(chocolate_);
    for (int k = 0; k < pieceCount_; ++k) {
        const PieceLayout& spot = layout[k];
        Piece& piece = pieces_[k];
        piece.shadowZ = spot.shadowZ;
        if (spot.placeholder) {
            piece.shadowPosition = placeholderPoint();
            // autoplayPlay() knows a placeholder by this slot and skips it.
            piece.panelSlot = placeholderPoint();
        } else {
            piece.shadowPosition = {POSX() * spot.shadowX, POSY() * spot.shadowY};
            piece.panelSlot = {POSX() * spot.panelX, POSY() * spot.panelY - I5_Width};
        }
    }
}

void Phase2::createPieces() {
    int c = chocolate_;
    for (int k = 1; k <= pieceCount_; ++k) {
        Piece& piece = pieces_[k - 1];
        piece.shadow =
            createSprite(this, pieceFile("Phs2_Move_Item_Shadow%d_%d.png", c, k), piece.shadowPosition, 0);
        piece.panelPiece =
            createSprite(this, pieceFile("Phs2_Panel_Item%d_%d.png", c, k), piece.panelSlot, 12);
        // Transparent, not hidden: visibility is what tells touchBegan() and the autoplay that a
        // piece still waits on the panel.
        piece.panelPiece->setOpacity(0);
        piece.movingPiece =
            createSprite(this, pieceFile("Phs2_Move_Item%d_%d.png", c, k), placeholderPoint(), 15);
    }
    for (int k = 0; k < pieceCount_; ++k)
        pieces_[k].shadow->setLocalZOrder(pieces_[k].shadowZ);
}

void Phase2::startLaterShowing() {
    playEffect("Heres another chocolate to decorate.mp3");
    if (Guided_Play)
        startIdleReminder(kGuidedReminderDelay);
}

// Guided play: after 15 s without a touch the task line is said again.
void Phase2::replayTaskVoice() {
    playEffect("Drag the pieces and put them.mp3");
}

void Phase2::onTaskPopupClosed() {
    // The popup belongs to the first showing, so this is piece 1 of the first chocolate: in design
    // units the hint starts at x 233 + 30 = 263 on the panel and ends at the shadow, (446, 738).
    eng::Vec2 from = pieces_[0].panelSlot + eng::Vec2(30 * POSX(), 0);
    eng::Vec2 to = pieces_[0].shadowPosition;
    if (hintLayer())
        hintLayer()->OneWayHintAnimation(0.1f, from.x, from.y, to.x, to.y, HintAnimation::kHintForever, 1);
    if (Guided_Play)
        startIdleReminder(kGuidedReminderDelay);
}

void Phase2::item_Starting_Effect() {
    double wait = 0;
    for (int k = 0; k < pieceCount_; ++k) {
        pieces_[k].panelPiece->runAction(
            eng::seq({eng::fadeIn(1.0), eng::delay(wait), popToScale(POSX(), POSY())}));
        wait += 0.2;
    }
}

void Phase2::item_Shadow_Effect() {
    if (selectedPiece_ == kNoPiece)
        return;
    eng::Sprite* target = selected().shadow.get();
    // One pulse lasts 1.0 s, and the next starts only when it is over; otherwise each call would
    // add another fade. A pulse still running when the piece is let go ends by itself at opacity
    // 255.
    if (target->getNumberOfRunningActions() == 0)
        target->runAction(eng::seq({eng::fadeTo(0.5, 150), eng::fadeTo(0.5, 255)}));
}

void Phase2::touchBegan(const eng::Touch& touch) {
    if (background_->getNumberOfRunningActions() > 0)
        return;
    // While the level button opens the pause popup no piece is taken: the popup would freeze the
    // drag and its piece would never come down.
    if (levelButton()->getTag() == kBusyTag)
        return;

    eng::Vec2 point = lastTouchPosition();
    // Piece numbers start at 1, the array at 0. The first hit ends the search, so where two panel
    // boxes overlap the lower number wins.
    for (int k = 1; k <= pieceCount_; ++k) {
        Piece& piece = pieces_[k - 1];
        if (piece.panelPiece->getBoundingBox().containsPoint(point) && piece.panelPiece->isVisible()) {
            playEffect("object tap.mp3");
            piece.panelPiece->setVisible(false);
            // The piece sits 50 above the finger here and 80 above it after a move. touchEnded()
            // measures from this sprite, not from the finger.
            piece.movingPiece->setPosition(point.x, point.y + 50 * POSY());
            selectedPiece_ = k;
            fingerDrag().take(touch);
            if (hintLayer())
                hintLayer()->HideHint();
            break;
        }
    }
}

void Phase2::touchMoved(const eng::Touch& touch) {
    if (selectedPiece_ == kNoPiece || !fingerDrag().isOwnedBy(touch))
        return;
    hideLevelButton();
    eng::Vec2 point = lastTouchPosition();
    selected().movingPiece->setPosition(point.x, point.y + 80 * POSY());
}

void Phase2::touchEnded(const eng::Touch& touch) {
    if (selectedPiece_ == kNoPiece || !fingerDrag().isOwnedBy(touch))
        return;
    showLevelButton();

    Piece& piece = selected();
    const float fromShadow = piece.shadow->getPosition().distance(piece.movingPiece->getPosition());
    if (fromShadow < forgivingSnap(kRightPlaceDistance)) {
        placeSelectedPiece();
        // placeSelectedPiece() has already counted this piece, so the last one makes 6 of 6 or 8
        // of 8.
        if (placedCount_ >= pieceCount_)
            completeChocolate();
        return;
    }
    // Guided play: a near miss of its own shadow goes home with the return sound alone.
    const bool nearMiss = Guided_Play && fromShadow < kNearShadowDistance;
    // A drop far from all shadows goes home with the return sound alone. Outside guided play, a
    // drop beside its own shadow but beyond the snap distance also counts as wrong.
    if (!nearMiss && isNearAnyShadow(piece.movingPiece->getPosition())) {
        playEffect("wrong object put.mp3");
        appreciation_Vocal(false);
    }
    returnSelectedPiece();
}

HeldPiece Phase2::heldPiece() const {
    if (selectedPiece_ == kNoPiece)
        return {};
    return {movingPiece(selectedPiece_)};
}

void Phase2::placeSelectedPiece() {
    Piece& piece = selected();
    playEffect("object put.mp3");
    ++placedCount_;
    startSmallBurst(piece.shadowPosition);
    appreciation_Vocal(true);
    piece.movingPiece->setPosition(piece.shadowPosition);
    // Comes down from 15 to the shadow's z, so the pieces overlap as laid out in whatever order
    // they are placed.
    piece.movingPiece->setLocalZOrder(piece.shadow->getLocalZOrder());
    piece.movingPiece->runAction(popToScale(POSX(), POSY()));
    piece.shadow->setVisible(false);
    // Cleared at the end, because selected() needs it. The panel piece stays invisible, so it
    // can't be taken again.
    selectedPiece_ = kNoPiece;
    fingerDrag().release();
}

bool Phase2::isNearAnyShadow(eng::Vec2 point) const {
    // Filled places count too: their shadows are invisible but keep their positions.
    for (int k = 0; k < pieceCount_; ++k)
        if (pieces_[k].shadow->getPosition().distance(point) < kNearShadowDistance)
            return true;
    return false;
}

void Phase2::returnSelectedPiece() {
    Piece& piece = selected();
    playEffect("object back to place.mp3");
    // The flight and the delay on the panel piece both last 0.2 s, so one sprite takes over from
    // the other at the slot. Change the two times together.
    piece.movingPiece->runAction(
        eng::seq({eng::moveTo(0.2, piece.panelSlot), eng::make<eng::Place>(placeholderPoint())}));
    piece.panelPiece->runAction(eng::seq({eng::delay(0.2), eng::make<eng::Show>()}));
    selectedPiece_ = kNoPiece;
    fingerDrag().release();
    holdTouchesFor(kReturnLockSeconds);
}

void Phase2::bounceAllPieces() {
    // The 0.2 s delay lets the pop that placeSelectedPiece() has just started on the last piece
    // finish, so two scalings don't run on it at once.
    for (int k = 0; k < pieceCount_; ++k)
        pieces_[k].movingPiece->runAction(
            eng::seq({eng::delay(0.2), popToScale(AverageScale(), AverageScale())}));
}

void Phase2::completeChocolate() {
    if (Guided_Play)
        stopIdleReminder(); // nothing is left to remind of
    if (Phs1_Which_Item <= 2) {
        playEffect(Phs1_Which_Item == 1 ? "first object complete particle.mp3"
                                        : "second object complete particle.mp3");
        bounceAllPieces();
        // The counter is not touched here: init() of the next showing advances it, and that brings
        // the next chocolate.
        runAction(eng::seq({eng::delay(1.0), eng::call([this] { replaceWithNextShowing<Phase2>(1.0); })}));
        return;
    }
    bounceAllPieces();
    // Touches stay off for 0.5 + 2.84 = 3.34 s; then the level button pulses as the way out, since
    // no further showing follows.
    Touch_Disable();
    playEffect("third object complete particle.mp3");
    runAction(eng::seq({eng::delay(0.5), eng::call([this] {
                            startCompletionBurst();
                            playEffect("Thank you very much for your help.mp3");
                        }),
                        eng::delay(2.84), eng::call([this] {
                            Touch_Enable();
                            startLevelButtonPulse();
                        })}));
}

// ---- autoplay -------------------------------------------------------------------------------------

bool Phase2::autoplayPlay(Hands& hands) {
    // The result is false only when the third chocolate is full, which sends the autoplay to the
    // level button. On a full second one 8 < 8 fails but 2 < 3 holds, so it waits for the next
    // showing.
    for (int piece = 1; piece <= pieceCount_; ++piece) {
        eng::Sprite* waiting = panelPiece(piece);
        // Passes over the placeholder, pieces already placed and pieces still fading in, popping
        // or flying home.
        if (panelSlot(piece) == placeholderPoint() || !waiting->isVisible() ||
            waiting->getNumberOfRunningActions() > 0)
            continue;
        // The piece rides 80 above the finger: let it go just below its shadow. A child sometimes lets
        // go too early, beside a shadow, and the piece flies home.
        eng::Vec2 target = shadowPosition(piece) - eng::Vec2(0, 80);
        if (hands.makesMistake())
            target += eng::Vec2(45, 0);
        hands.drag(Hands::centreOf(waiting), Hands::onScreen(this, target), 0.5);
        return true;
    }
    // The next chocolate comes by itself.
    return placedCount_ < pieceCount_ || chocolate_ < 3;
}

} // namespace game
