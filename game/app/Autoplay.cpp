/*
 * Plays by looking at the running scene and scheduling touches. On each act() call, touches that
 * have fallen due go out first; only when the queue is empty and the wait since the last look is
 * over does decide() examine the scene's first child and choose at most one gesture. tapOn() and
 * drag() merely queue that gesture, so it is delivered in full by later act() calls before another
 * is chosen.
 */
#include "game/app/Autoplay.h"

#include "game/app/GameState.h"
#include "game/board/LevelScreen.h"
#include "game/minigames/CharacterPopup.h"
#include "game/minigames/MiniGameFrame.h"
#include "game/minigames/Phase2.h"
#include "game/screens/ExitPopUp.h"
#include "game/screens/MainScreen.h"

#include <cmath>

namespace game {

namespace {

constexpr uint64_t kLookEveryFrames = 15; // a quarter of a second
constexpr int kBusyTag = 10;

// Looks at direct children only and returns the first match in child order, or null when there is
// none.
template <typename T> T* childOfType(eng::Node* parent) {
    for (const eng::Ptr<eng::Node>& child : parent->getChildren())
        if (auto* found = dynamic_cast<T*>(child.get()))
            return found;
    return nullptr;
}

// A null node counts as not at rest, so callers keep waiting when the element does not exist.
bool atRest(const eng::Node* node) {
    return node && node->getNumberOfRunningActions() == 0;
}

// The parent is required because centreOf() goes through it to find the point to touch.
bool tappable(const eng::Node* node) {
    return node && node->isVisible() && node->getParent() && node->getTag() != kBusyTag;
}

// The bounding box is in the parent's coordinates, hence the conversion by the parent and not by
// the node itself.
eng::Vec2 centreOf(const eng::Node* node) {
    eng::Rect box = node->getBoundingBox();
    return node->getParent()->convertToWorldSpace({box.midX(), box.midY()});
}

} // namespace

void Autoplay::queue(eng::InputEvent::Kind kind, uint64_t inFrames, eng::Vec2 point) {
    eng::InputEvent e;
    e.kind = kind;
    e.frame = director_.getFrameCount() + inFrames;
    e.point = point;
    pending_.push_back(e);
}

void Autoplay::tapOn(const eng::Node* node) {
    eng::Vec2 at = centreOf(node);
    queue(eng::InputEvent::Kind::TouchDown, 0, at);
    // decide() runs after this frame's delivery loop, so a tap queued on frame 100 is pressed on
    // the next act() call, at frame 101, and released at frame 102.
    queue(eng::InputEvent::Kind::TouchUp, 2, at);
}

void Autoplay::drag(eng::Vec2 from, eng::Vec2 to, double seconds) {
    // Rounding up to at least one frame guarantees a move that ends on the target, even for a zero
    // duration.
    auto frames = static_cast<uint64_t>(std::max(1.0, std::ceil(seconds * 60)));
    queue(eng::InputEvent::Kind::TouchDown, 0, from);
    // For 0.5 seconds this queues 30 moves: move 15 is halfway, move 30 is exactly on the target,
    // and the release follows at frame 31.
    for (uint64_t f = 1; f <= frames; ++f)
        queue(eng::InputEvent::Kind::TouchMove, f, from + (to - from) * (static_cast<float>(f) / frames));
    queue(eng::InputEvent::Kind::TouchUp, frames + 1, to);
}

bool Autoplay::busy() const {
    return director_.isInTransition() || director_.isSceneSwitchPending() || director_.isPaused() ||
           !director_.isEventDeliveryEnabled();
}

void Autoplay::act() {
    // Stopping at the first future touch relies on the queue being in frame order; the comparison
    // also lets an overdue touch go out late instead of being lost.
    while (!pending_.empty() && pending_.front().frame <= director_.getFrameCount()) {
        eng::InputEvent e = pending_.front();
        pending_.pop_front();
        director_.deliver(e);
    }
    if (!pending_.empty() || director_.getFrameCount() < nextLook_)
        return;
    // The wait restarts even when the Director turns out to be busy, so the next attempt is a full
    // interval away.
    nextLook_ = director_.getFrameCount() + kLookEveryFrames;
    if (!busy())
        decide();
}

void Autoplay::decide() {
    eng::Scene* scene = director_.getRunningScene();
    if (!scene || scene->getChildrenCount() == 0)
        return;
    eng::Node* layer = scene->getChildren().front().get();

    if (auto* title = dynamic_cast<MainScreen*>(layer)) {
        if (tappable(title->playButton()))
            tapOn(title->playButton()); // taps during its entrance are ignored; the next look tries again
        return;
    }
    if (auto* board = dynamic_cast<LevelScreen*>(layer)) {
        if (board->isDieOverlayOpen()) {
            if (atRest(board->bigDie()) && atRest(board->dieOverlay()))
                tapOn(board->bigDie());
            return;
        }
        if (Which_Char_Turn != kHeroinesTurn || !atRest(board->background()) || !atRest(board->touchLock()))
            return;
        int target = Char1_Dice_Counter[kWalkTarget];
        eng::Sprite* tile = board->tileNumber(target);
        // Here a tile that is not at rest is the wanted one: its running action is the blinking
        // that invites the tap. The done flag, set once the board accepts a tap, stops a second
        // one.
        if (tile && !Ls_Nunmber_Done[target] && !atRest(tile)) {
            tapOn(tile);
            return;
        }
        if (tappable(board->smallDieButton()) && atRest(board->dieOverlay()))
            tapOn(board->smallDieButton());
        return;
    }
    auto* frame = dynamic_cast<MiniGameFrame*>(layer);
    if (!frame)
        return;
    // This branch returns even if the button is not ready, so the level button is not tapped again
    // while the popup is up.
    if (ExitPopUp* popup = childOfType<ExitPopUp>(layer)) {
        if (popup->isTouchEnabled() && tappable(popup->yesButton()))
            tapOn(popup->yesButton());
        return;
    }
    if (frame->taskPopup() || Is_Char_Popup)
        return; // let the heroine finish telling the task
    if (auto* chocolates = dynamic_cast<Phase2*>(layer)) {
        for (int piece = 1; piece <= chocolates->pieceCount(); ++piece) {
            eng::Sprite* waiting = chocolates->panelPiece(piece);
            // Skips pieces without a real panel slot, hidden ones and those still moving; the
            // first one left is dragged and the others wait for later looks.
            if (chocolates->panelSlot(piece) == Phase2::placeholderPoint() || !waiting->isVisible() ||
                !atRest(waiting))
                continue;
            // The piece rides a little above the finger: let it go just below its shadow.
            eng::Vec2 onShadow =
                chocolates->convertToWorldSpace(chocolates->shadowPosition(piece) - eng::Vec2(0, 80));
            drag(centreOf(waiting), onShadow, 0.5);
            return;
        }
        // The level button is reached only when all pieces are placed and chocolate() is at least
        // 3.
        if (chocolates->placedCount() < chocolates->pieceCount() || chocolates->chocolate() < 3)
            return; // the next chocolate comes by itself
    }
    if (tappable(frame->levelButton()))
        tapOn(frame->levelButton()); // it may pulse for ever once the game is done
}

} // namespace game
