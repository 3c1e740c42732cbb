#pragma once
// What the board scene tests share: a tiny asset pack with the heroine character (animation lengths
// known exactly; every picture missing, so each draws as a 64 × 64 placeholder), a host that stamps
// each call with the virtual time, and ways to reach and tap the parts of a running board.
#include "game/app/GameState.h"
#include "game/board/LevelScreen.h"
#include "game/common/SceneDriver.h"
#include "game/platform/HostBridge.h"

#include "engine/app/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace game::boardtest {

using testing::AnimationLengths;

// Lengths of the heroine character's animations, chosen apart so a test can tell them by time.
inline const AnimationLengths& characterAnimations() {
    static const AnimationLengths lengths = {
        {"Idle_EB", 0.5f}, {"Idle", 0.5f},    {"Left", 1.0f},      {"RIght", 1.0f},
        {"Random", 1.0f},  {"Pose_10", 2.0f}, {"Pose_7", 1.5f},    {"Tap_2", 1.5f},
        {"Tap_3", 2.5f},   {"Amazing", 1.2f}, {"Fantastic", 1.3f}, {"Nice_One", 1.4f},
    };
    return lengths;
}

struct TimedHostCall {
    std::string method;
    double time = 0;
};

// Remembers every host call with the virtual time it came at.
class TimedHostBridge final : public HostBridge {
  public:
    explicit TimedHostBridge(eng::HeadlessDriver& driver) : driver_(driver) {}
    bool callStaticMethod(const HostCall& call) override {
        calls_.push_back({call.method, driver_.time()});
        return true;
    }
    std::vector<double> timesOf(const std::string& method) const {
        std::vector<double> times;
        for (const TimedHostCall& call : calls_)
            if (call.method == method)
                times.push_back(call.time);
        return times;
    }
    int countOf(const std::string& method) const { return static_cast<int>(timesOf(method).size()); }
    void clear() { calls_.clear(); }

  private:
    eng::HeadlessDriver& driver_;
    std::vector<TimedHostCall> calls_;
};

using testing::kFrame;

class BoardSceneTest : public ::testing::Test, public testing::SceneDriver {
  protected:
    BoardSceneTest() : SceneDriver(testing::ScenePack::Temporary, {{"Popup", characterAnimations()}}) {}

    // Runs a new board built from the state the test has set.
    LevelScreen* showBoard() {
        const bool replacing = driver.runningScene() != nullptr;
        driver.runScene(LevelScreen::createScene());
        if (replacing)
            driver.step();
        return board();
    }
    LevelScreen* board() { return runningLayer<LevelScreen>(); }

    void tapTile(int tile) { tapOn(board()->tileNumber(tile)); }
    // Where a token stands, in the board layer's space.
    static eng::Vec2 positionOf(const eng::Node* node) { return node->getPosition(); }
    eng::Vec2 tilePosition(int tile) { return board()->tileNumber(tile)->getPosition(); }

    std::vector<double> timesOf(const std::string& sound) { return driver.sounds().startTimes(sound); }

    // The next draws return `value` (enough of them for every consumer of a turn): a heroine roll is
    // then value % 6 + 1.
    void scriptDraws(uint32_t value, int count = 400) {
        driver.random().script(std::vector<uint32_t>(static_cast<size_t>(count), value));
    }

    // A board shown again during a game: the heroine stands on `heroineTile`, the cat on `catTile`.
    static void setPositions(int heroineTile, int catTile) {
        Char1_Dice_Counter[kWalkTarget] = Char1_Dice_Counter[kWalkReached] = heroineTile;
        Char2_Dice_Counter[kWalkTarget] = Char2_Dice_Counter[kWalkReached] = catTile;
    }

    TimedHostBridge host{driver};
    ScopedHostBridge scopedHost{host};
};

} // namespace game::boardtest
