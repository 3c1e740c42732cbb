/*
 * Plays the game by feeding touches to the Director. Once per frame act() delivers the touches
 * that are due; when none are left and the pause is over, decide() asks the running screen for a
 * move. The screen calls back into tap, drag or rest, which fill the queue or lengthen the pause,
 * so no new move is chosen while a gesture is still under way.
 */
#include "game/program/Autoplay.h"

#include "game/app/GameState.h"
#include "game/board/LevelScreen.h"
#include "game/common/GameLayer.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr uint64_t kLookEveryFrames = 15; // a quarter of a second
constexpr double kFramesPerSecond = 60;

// Rounds up and gives at least one frame, so drag() never divides by zero: 0.51 s is 31 frames, 0
// s is 1.
uint64_t framesOf(double seconds) {
    return static_cast<uint64_t>(std::max(1.0, std::ceil(seconds * kFramesPerSecond)));
}

// Looks at entries 1 to 7; entry 0 is left out.
bool noStationClaimed() {
    return std::all_of(IsView_Selected + 1, IsView_Selected + 8, [](int claimed) { return claimed == 0; });
}

} // namespace

Autoplay::Autoplay(eng::Director& director, AutoplayStyle style)
    : director_(director), style_(style), dice_(style.seed * 0x9E3779B97F4A7C15ull + 11) {}

// Events must be queued in frame order, because act() looks only at the front of the queue.
void Autoplay::queue(eng::InputEvent::Kind kind, uint64_t inFrames, eng::Vec2 point) {
    eng::InputEvent e;
    e.kind = kind;
    e.frame = director_.getFrameCount() + inFrames;
    e.point = point;
    pending_.push_back(e);
}

void Autoplay::tap(eng::Vec2 point) {
    queue(eng::InputEvent::Kind::TouchDown, 0, point);
    queue(eng::InputEvent::Kind::TouchUp, 2, point);
}

void Autoplay::drag(eng::Vec2 from, eng::Vec2 to, double seconds) {
    uint64_t frames = framesOf(seconds);
    queue(eng::InputEvent::Kind::TouchDown, 0, from);
    // A drag of 0.5 s makes 30 moves, the last exactly on `to`, and lifts the finger on frame 31.
    for (uint64_t f = 1; f <= frames; ++f)
        queue(eng::InputEvent::Kind::TouchMove, f, from + (to - from) * (static_cast<float>(f) / frames));
    queue(eng::InputEvent::Kind::TouchUp, frames + 1, to);
}

void Autoplay::rest(double seconds) {
    // The later time wins, so a short rest cannot cut a longer one.
    nextLook_ = std::max(nextLook_, director_.getFrameCount() + framesOf(seconds));
}

bool Autoplay::makesMistake() {
    if (!style_.mistakes)
        return false;
    // The roll is 0 to 99, so a rate of 12 errs on the rolls 0 to 11.
    return static_cast<int>(dice_.next() % 100) < style_.mistakesInHundred;
}

int Autoplay::pick(int n) {
    return n <= 1 ? 0 : static_cast<int>(dice_.next() % static_cast<uint32_t>(n));
}

bool Autoplay::firstTimeThisGame(const std::string& what) {
    return doneThisGame_.insert(what).second;
}

bool Autoplay::busy() const {
    return director_.isInTransition() || director_.isSceneSwitchPending() || director_.isPaused() ||
           !director_.isEventDeliveryEnabled();
}

void Autoplay::act() {
    // A move decided on frame 100 is queued after this loop has run, so its touch down, due on
    // 100, goes out at the next call.
    while (!pending_.empty() && pending_.front().frame <= director_.getFrameCount()) {
        eng::InputEvent e = pending_.front();
        pending_.pop_front();
        director_.deliver(e);
    }
    if (!pending_.empty() || director_.getFrameCount() < nextLook_)
        return;
    // Set before decide(), so that a rest() asked for by the screen can push it further.
    nextLook_ = director_.getFrameCount() + kLookEveryFrames;
    if (!busy())
        decide();
}

void Autoplay::decide() {
    eng::Scene* scene = director_.getRunningScene();
    if (!scene || scene->getChildrenCount() == 0)
        return;
    auto* screen = dynamic_cast<GameLayer*>(scene->getChildren().front().get());
    if (!screen)
        return;
    // A board on which no station is claimed yet begins a game: the mistakes made once per game may
    // come again.
    if (dynamic_cast<LevelScreen*>(screen) && noStationClaimed())
        doneThisGame_.clear();
    screen->autoplayMove(*this);
}

} // namespace game
