/*
 * Plays one frame per call of act, either handing it to the autoplay or stepping a random gesture.
 * framesLeft_ above 0 means a gesture is under way; it is finished before a new stretch or gesture
 * begins, so a touch down gets its touch up and a trip to the background its return. The choices
 * draw from dice_ in a fixed order, so an added or removed draw changes what a seed plays.
 */
#include "game/program/RandomPlayer.h"

#include <vector>

namespace game {

// The product wraps as unsigned; the added 7 gives seed 0 a start other than 0.
RandomPlayer::RandomPlayer(eng::HeadlessDriver& driver, uint64_t seed)
    : driver_(driver), dice_(seed * 0x9E3779B97F4A7C15ull + 7), guide_(driver.director()) {}

void RandomPlayer::act() {
    // Only frames without a gesture count down the stretch. The first call takes stretchLeft_ from
    // 0 to -1 and so picks a stretch at once.
    if (framesLeft_ == 0 && --stretchLeft_ <= 0) {
        guided_ = dice_.next() % 10 < 7;
        stretchLeft_ = static_cast<int>(120 + dice_.next() % 600); // 2 to 12 seconds
    }
    if (guided_ && framesLeft_ == 0) {
        guide_.act();
        return;
    }
    if (framesLeft_ > 0) {
        continueGesture();
        return;
    }
    if (dice_.next() % 20 != 0) // mostly the child waits and watches
        return;
    uint32_t pick = dice_.next() % 100;
    if (pick < 60)
        start(Gesture::Tap, 1 + dice_.next() % 8);
    else if (pick < 85)
        start(Gesture::Drag, 10 + dice_.next() % 50);
    else if (pick < 93)
        start(Gesture::LongPress, 60 + dice_.next() % 120);
    else if (pick < 97)
        driver_.pressBack();
    else
        start(Gesture::Away, 30 + dice_.next() % 240);
}

void RandomPlayer::start(Gesture gesture, uint32_t frames) {
    gesture_ = gesture;
    framesLeft_ = static_cast<int>(frames);
    totalFrames_ = framesLeft_;
    from_ = somewhereToTouch();
    to_ = gesture == Gesture::Drag ? somewhereToTouch() : from_;
    if (gesture == Gesture::Away)
        driver_.enterBackground();
    else
        driver_.touchDown(from_);
}

void RandomPlayer::continueGesture() {
    --framesLeft_;
    if (gesture_ == Gesture::Drag) {
        // Reaches 1 on the last frame: a drag of 10 frames goes 0.1, 0.2 and so on to 1.0,
        // arriving at to_ before the touch is lifted.
        float t = 1.0f - static_cast<float>(framesLeft_) / static_cast<float>(totalFrames_);
        driver_.touchMove(from_ + (to_ - from_) * t);
    }
    if (framesLeft_ > 0)
        return;
    if (gesture_ == Gesture::Away)
        driver_.enterForeground();
    else
        driver_.touchUp(to_);
}

eng::Vec2 RandomPlayer::somewhereToTouch() {
    eng::Scene* scene = driver_.runningScene();
    if (scene && dice_.next() % 2 == 0) {
        std::vector<eng::Node*> nodes;
        std::vector<eng::Node*> open{scene};
        while (!open.empty()) {
            eng::Node* n = open.back();
            open.pop_back();
            // Skipping before the children are pushed leaves out the whole subtree of a hidden
            // node.
            if (!n->isVisible())
                continue;
            if (n != scene)
                nodes.push_back(n);
            for (const auto& child : n->getChildren())
                open.push_back(child.get());
        }
        if (!nodes.empty()) {
            eng::Node* n = nodes[dice_.next() % nodes.size()];
            eng::Size size = n->getContentSize();
            return n->convertToWorldSpace({size.width / 2, size.height / 2});
        }
    }
    return {dice_.range(0, 768), dice_.range(0, 1024)};
}

} // namespace game
