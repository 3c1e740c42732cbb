#pragma once
// SceneDriver: what every scene test shares. The process-wide state as the launch leaves it, a
// recording host, the log kept instead of printed, a headless driver on an asset pack, and short
// verbs to act on a running scene by its nodes: the running layer of a type, tap or drag on a node,
// advance to a time, the sounds played and when.
//
// The pack is either a temporary one (TempPack: skeletons with animations of chosen lengths, every
// other asset missing and drawn as a placeholder) or the default pack the build generates
// (ScenePack::Default), for tests that need the real pictures' sizes or the real skeletons.
//
//     class Phase5Test : public ::testing::Test, public testing::SceneDriver {};
//     TEST_F(Phase5Test, ...) {
//         auto* game = show<Phase5>(Phase5::createScene());
//         advanceTo(2.1);
//         dragNodeTo(game->panelItem(1), game, game->gapPosition(1));
//     }
#include "game/app/GameState.h"
#include "game/common/GameLayer.h"
#include "game/common/Hands.h"
#include "game/platform/RecordingHostBridge.h"

#include "engine/app/Engine.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace game::testing {

inline constexpr double kFrame = 1.0 / 60.0;

// The process-wide state as the launch leaves it, on the tall screen the scene tests are measured on.
inline void resetProcessForScenes() {
    resetGameStateToProcessStart();
    isIphone5 = true;
    I5_Width = 132;
}

// Where the scene tests save the frames they take for a look: <build>/screenshots/<name>.
inline std::string screenshotPath(const std::string& name) {
    std::filesystem::path folder = std::filesystem::path(LV_ASSET_DIR).parent_path() / "screenshots";
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

using AnimationLengths = std::vector<std::pair<std::string, float>>;

// A temporary asset folder, removed with the object. addSkeleton writes "skeletons/Name.json" and its
// atlas: one 300 × 800 body picture standing on the origin, one slot "Body" and each animation lasting
// its length (plus any extra slots, empty).
using SkeletonList = std::vector<std::pair<std::string, AnimationLengths>>;

class TempPack {
  public:
    explicit TempPack(const SkeletonList& skeletons = {}) {
        std::string pattern = (std::filesystem::temp_directory_path() / "lollyvale-pack-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            root_ = pattern;
        std::filesystem::create_directories(root_ + "/skeletons");
        for (const auto& [name, animations] : skeletons)
            addSkeleton(name, animations);
    }
    ~TempPack() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    TempPack(const TempPack&) = delete;
    TempPack& operator=(const TempPack&) = delete;

    const std::string& root() const { return root_; }

    TempPack& addSkeleton(const std::string& name, const AnimationLengths& animations,
                          const std::vector<std::string>& extraSlots = {}) {
        std::ofstream json(root_ + "/skeletons/" + name + ".json");
        json << R"({ "skeleton": { "width": 300, "height": 800 }, "bones": [ { "name": "root" } ],
  "slots": [ { "name": "Body", "bone": "root", "attachment": "body" })";
        for (const std::string& slot : extraSlots)
            json << R"(, { "name": ")" << slot << R"(", "bone": "root" })";
        json << R"( ],
  "attachments": { "Body": { "body": { "x": 0, "y": 400, "width": 300, "height": 800 } } },
  "animations": {)";
        const char* separator = "";
        for (const auto& [animation, seconds] : animations) {
            json << separator << "\n    \"" << animation << R"(": { "bones": { "root": { "rotate": [ )"
                 << R"({ "time": 0, "angle": 0 }, { "time": )" << seconds << R"(, "angle": 0 } ] } } })";
            separator = ",";
        }
        json << "\n  }\n}\n";
        std::ofstream(root_ + "/skeletons/" + name + ".atlas")
            << name << ".png\nsize: 16,16\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
            << "body\n  rotate: false\n  xy: 0, 0\n  size: 16, 16\n  orig: 16, 16\n  offset: 0, 0\n  index: "
               "-1\n";
        return *this;
    }

  private:
    std::string root_;
};

// The task popup's heroine with the lengths the frame's tests count on.
inline constexpr float kEndSeconds = 1.2f; // the popup heroine's "End"
inline const AnimationLengths& popupAnimations() {
    static const AnimationLengths lengths = {
        {"Idle_EB", 0.5f}, {"Pose_8", 2.0f}, {"Pose_9", 2.0f}, {"End", kEndSeconds}};
    return lengths;
}

enum class ScenePack { Temporary, Default };

// Hands over the headless driver: a scene's autoplay move becomes the driver's touches at once.
class DriverHands final : public Hands {
  public:
    explicit DriverHands(eng::HeadlessDriver& driver, bool mistakes = false, uint64_t seed = 1)
        : driver_(driver), mistakes_(mistakes), dice_(seed) {}
    void tap(eng::Vec2 point) override { driver_.tap(point); }
    void drag(eng::Vec2 from, eng::Vec2 to, double seconds) override { driver_.drag(from, to, seconds); }
    void rest(double seconds) override { driver_.advance(seconds); }
    bool makesMistake() override { return mistakes_ && dice_.next() % 100 < 12; }
    int pick(int n) override {
        return n <= 1 ? 0 : static_cast<int>(dice_.next() % static_cast<uint32_t>(n));
    }
    bool firstTimeThisGame(const std::string& what) override { return done_.insert(what).second; }

  private:
    eng::HeadlessDriver& driver_;
    bool mistakes_;
    eng::Random dice_;
    std::set<std::string> done_;
};

class SceneDriver {
  protected:
    // The temporary pack holds `skeletons` and, unless they bring their own, the task popup's heroine
    // ("Popup" with popupAnimations()); they are written
    // before the driver indexes the pack. `language` is the run's language ("" for English).
    explicit SceneDriver(ScenePack pack = ScenePack::Temporary, SkeletonList skeletons = {},
                         std::string language = {})
        : tempPack(withPopup(std::move(skeletons))),
          driver(
              eng::HeadlessOptions{pack == ScenePack::Default ? std::string(LV_ASSET_DIR) : tempPack.root(),
                                   "", 1, std::move(language)}) {
        resetProcessForScenes();
        // Kept instead of printed: a temporary pack lacks most pictures, and each scene names itself.
        previousSink_ =
            eng::log::setSink([this](eng::LogLevel, const std::string& tag, const std::string& message) {
                logLines.push_back(tag + ": " + message);
            });
    }
    ~SceneDriver() {
        eng::log::setSink(previousSink_);
        resetGameStateToProcessStart();
    }

    // ---- the running scene ------------------------------------------------------------------------
    // Runs a scene and lets its first frame pass; returns its layer of type T (null for another).
    template <typename T> T* show(const eng::Ptr<eng::Scene>& scene) {
        driver.runScene(scene);
        driver.step();
        return runningLayer<T>();
    }
    // The scene class that the running scene holds, or null when it holds another.
    template <typename T> T* runningLayer() {
        eng::Scene* scene = driver.runningScene();
        if (!scene || scene->getChildrenCount() == 0)
            return nullptr;
        return dynamic_cast<T*>(scene->getChildren().front().get());
    }
    // The children of `layer` of type T.
    template <typename T> static int countChildren(const eng::Node* layer) {
        int count = 0;
        for (const eng::Ptr<eng::Node>& child : layer->getChildren())
            count += dynamic_cast<T*>(child.get()) != nullptr;
        return count;
    }

    // ---- time ---------------------------------------------------------------------------------------
    // Steps whole frames until the virtual clock has reached `seconds`.
    void advanceTo(double seconds) {
        while (driver.time() < seconds - 1e-9)
            driver.step();
    }

    // Steps until `ready` holds, for at most `seconds`; false on the time limit.
    template <typename Ready> bool waitFor(Ready ready, double seconds) {
        const double until = driver.time() + seconds;
        while (!ready()) {
            if (driver.time() > until)
                return false;
            driver.step();
        }
        return true;
    }

    // ---- touches --------------------------------------------------------------------------------------
    // A point of `space`'s coordinates (a layer's, or a node's parent's) as the finger sees it: the
    // layer is squeezed on tall screens.
    static eng::Vec2 onScreen(const eng::Node* space, eng::Vec2 point) {
        return Hands::onScreen(space, point);
    }
    static eng::Vec2 centreOf(const eng::Node* node) { return Hands::centreOf(node); }
    void tapOn(const eng::Node* node) { driver.tap(centreOf(node)); }
    void tapAt(const eng::Node* space, eng::Vec2 point) { driver.tap(onScreen(space, point)); }
    // Drags from a node's middle to a point of `space`'s coordinates.
    void dragNodeTo(const eng::Node* node, const eng::Node* space, eng::Vec2 point, double seconds = 0.3) {
        driver.drag(centreOf(node), onScreen(space, point), seconds);
    }

    // ---- autoplay -----------------------------------------------------------------------------------
    // Plays the running screen by its own autoplay moves, looking every quarter of a second while it
    // takes input (no transition, delivery on), until `done` holds or `seconds` have passed; false on
    // the time limit.
    template <typename Done> bool autoplayUntil(Done done, double seconds, Hands& hands) {
        const double until = driver.time() + seconds;
        while (!done()) {
            if (driver.time() > until)
                return false;
            eng::Director& director = driver.director();
            if (!director.isInTransition() && !director.isSceneSwitchPending() &&
                director.isEventDeliveryEnabled())
                if (GameLayer* screen = runningLayer<GameLayer>())
                    screen->autoplayMove(hands);
            driver.advance(0.25);
        }
        return true;
    }

    // ---- sounds ---------------------------------------------------------------------------------------
    int timesPlayed(const std::string& file) { return driver.sounds().timesPlayed(file); }
    // When `file` started last; -1 when it never did.
    double lastStart(const std::string& file) {
        std::vector<double> times = driver.sounds().startTimes(file);
        return times.empty() ? -1 : times.back();
    }
    // Files of the effects started and not stopped.
    std::vector<std::string> activeEffects() {
        std::vector<std::string> files;
        for (const eng::SoundEvent& event : driver.sounds().events())
            if (event.kind == eng::SoundEvent::Kind::PlayEffect && driver.sounds().isEffectActive(event.id))
                files.push_back(event.file);
        return files;
    }
    bool deliveryEnabled() { return driver.director().isEventDeliveryEnabled(); }

    // ---- the log -------------------------------------------------------------------------------------
    // The lines of the log that start with `prefix` (after the tag), in order.
    std::vector<std::string> logLinesStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : logLines) {
            size_t text = line.find(": ");
            if (text != std::string::npos && line.compare(text + 2, prefix.size(), prefix) == 0)
                found.push_back(line.substr(text + 2));
        }
        return found;
    }

    TempPack tempPack;
    std::vector<std::string> logLines;
    eng::HeadlessDriver driver;
    RecordingHostBridge host;
    ScopedHostBridge scopedHost{host};

  private:
    // A test that brings its own "Popup" keeps it.
    static SkeletonList withPopup(SkeletonList skeletons) {
        for (const auto& skeleton : skeletons)
            if (skeleton.first == "Popup")
                return skeletons;
        skeletons.emplace_back("Popup", popupAnimations());
        return skeletons;
    }

    eng::log::Sink previousSink_;
};

// A pack that comes in parts, as in a page: installed as the engine's loader, it notes every part asked
// for and answers whether it is in (`in`, which the test sets).
struct PartedPack {
    std::vector<std::string> asked;
    bool in = false;

    static std::shared_ptr<PartedPack> install() {
        auto pack = std::make_shared<PartedPack>();
        eng::Engine::get().setPackPartLoader([pack](const std::string& part) {
            pack->asked.push_back(part);
            return pack->in;
        });
        return pack;
    }
};

// Expects `actual` within two frames after `expected`: scheduled work lands on frame boundaries.
#define EXPECT_AT(actual, expected)                                                                          \
    do {                                                                                                     \
        double lv_actual = (actual), lv_expected = (expected);                                               \
        EXPECT_GE(lv_actual, lv_expected - 1e-6) << "expected at " << lv_expected;                           \
        EXPECT_LE(lv_actual, lv_expected + 2 * ::game::testing::kFrame + 1e-6)                               \
            << "expected at " << lv_expected;                                                                \
    } while (0)

} // namespace game::testing
