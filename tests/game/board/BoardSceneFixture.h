#pragma once
// What the board scene tests share: a tiny asset pack with the heroine character (animation lengths
// known exactly; every picture missing, so each draws as a 64 × 64 placeholder), a host that stamps
// each call with the virtual time, and ways to reach and tap the parts of a running board.
#include "game/app/GameState.h"
#include "game/board/LevelScreen.h"
#include "game/platform/HostBridge.h"

#include "engine/app/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace game::boardtest {

using AnimationLengths = std::vector<std::pair<std::string, float>>;

// Lengths of the heroine character's animations, chosen apart so a test can tell them by time.
inline const AnimationLengths& characterAnimations() {
    static const AnimationLengths lengths = {
        {"Idle_EB", 0.5f}, {"Idle", 0.5f},    {"Left", 1.0f},      {"RIght", 1.0f},
        {"Random", 1.0f},  {"Pose_10", 2.0f}, {"Pose_7", 1.5f},    {"Tap_2", 1.5f},
        {"Tap_3", 2.5f},   {"Amazing", 1.2f}, {"Fantastic", 1.3f}, {"Nice_One", 1.4f},
    };
    return lengths;
}

// A folder with "Popup.json" / "Popup.atlas": one 300 × 800 picture standing on the origin and one
// animation per name. Removed with the object.
class CharacterPack {
  public:
    CharacterPack() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lollyvale-board-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            root_ = pattern;
        std::filesystem::create_directories(root_ + "/skeletons");
        std::ofstream json(root_ + "/skeletons/Popup.json");
        json << R"({ "skeleton": { "width": 300, "height": 800 }, "bones": [ { "name": "root" } ],
  "slots": [ { "name": "Body", "bone": "root", "attachment": "body" } ],
  "attachments": { "Body": { "body": { "x": 0, "y": 400, "width": 300, "height": 800 } } },
  "animations": {)";
        const char* separator = "";
        for (const auto& [name, seconds] : characterAnimations()) {
            json << separator << "\n    \"" << name << R"(": { "bones": { "root": { "rotate": [ )"
                 << R"({ "time": 0, "angle": 0 }, { "time": )" << seconds << R"(, "angle": 0 } ] } } })";
            separator = ",";
        }
        json << "\n  }\n}\n";
        std::ofstream(root_ + "/skeletons/Popup.atlas")
            << "Popup.png\nsize: 16,16\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
            << "body\n  rotate: false\n  xy: 0, 0\n  size: 16, 16\n  orig: 16, 16\n  offset: 0, 0\n  index: "
               "-1\n";
    }
    ~CharacterPack() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    CharacterPack(const CharacterPack&) = delete;
    CharacterPack& operator=(const CharacterPack&) = delete;

    const std::string& root() const { return root_; }

  private:
    std::string root_;
};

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

// One frame at 60 Hz: the tolerance of every time the tests read.
inline constexpr double kFrame = 1.0 / 60.0;

class BoardSceneTest : public ::testing::Test {
  private:
    eng::LogLevel previousLogLevel_ = eng::log::level();

  protected:
    BoardSceneTest() {
        resetGameStateToProcessStart();
        isIphone5 = true;
        I5_Width = 132;
        // Every picture of the pack is missing on purpose: keep the log to what matters.
        eng::log::setLevel(eng::LogLevel::Error);
    }
    ~BoardSceneTest() override {
        eng::log::setLevel(previousLogLevel_);
        resetGameStateToProcessStart();
    }

    // Runs a new board built from the state the test has set.
    LevelScreen* showBoard() {
        const bool replacing = driver.runningScene() != nullptr;
        driver.runScene(LevelScreen::createScene());
        if (replacing)
            driver.step();
        return board();
    }
    LevelScreen* board() { return runningLayer<LevelScreen>(); }

    template <typename T> T* runningLayer() {
        eng::Scene* scene = driver.runningScene();
        if (!scene || scene->getChildrenCount() == 0)
            return nullptr;
        return dynamic_cast<T*>(scene->getChildren().front().get());
    }

    // Steps whole frames until the virtual clock has reached `seconds`.
    void advanceTo(double seconds) {
        while (driver.time() < seconds - 1e-9)
            driver.step();
    }

    // The middle of a node's bounding box in design points.
    static eng::Vec2 centreOf(const eng::Node* node) {
        const eng::Rect box = node->getBoundingBox();
        return node->getParent()->convertToWorldSpace({box.midX(), box.midY()});
    }
    void tapOn(const eng::Node* node) { driver.tap(centreOf(node)); }
    void tapTile(int tile) { tapOn(board()->tileNumber(tile)); }
    // Where a token stands, in the board layer's space.
    static eng::Vec2 positionOf(const eng::Node* node) { return node->getPosition(); }
    eng::Vec2 tilePosition(int tile) { return board()->tileNumber(tile)->getPosition(); }

    std::vector<double> timesOf(const std::string& sound) { return driver.sounds().startTimes(sound); }
    int timesPlayed(const std::string& sound) { return driver.sounds().timesPlayed(sound); }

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

    CharacterPack pack;
    eng::HeadlessDriver driver{eng::HeadlessOptions{pack.root(), "", 1}};
    TimedHostBridge host{driver};
    ScopedHostBridge scopedHost{host};
};

} // namespace game::boardtest
