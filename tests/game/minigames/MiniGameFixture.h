#pragma once
// What the mini-game tests share: a tiny asset pack whose task-popup heroine has animations of known
// lengths (every other asset is missing and draws as a placeholder), the process-wide state as the
// launch leaves it, a recording host, and ways to touch a scene at its own layer points.
#include "game/app/GameState.h"
#include "game/minigames/CharacterPopup.h"
#include "game/minigames/MiniGameFrame.h"
#include "game/platform/RecordingHostBridge.h"

#include "engine/app/HeadlessDriver.h"
#include "engine/core/Node.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace game::testing {

inline constexpr float kEndSeconds = 1.2f; // the popup heroine's "End"
inline constexpr double kFrame = 1.0 / 60.0;

// A folder with "Popup.json"/"Popup.atlas": one animation per name the popup uses. Removed with the
// object.
class PopupPack {
  public:
    PopupPack() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lollyvale-minigames-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            root_ = pattern;
        std::filesystem::create_directories(root_ + "/skeletons");
        writePopup({{"Idle_EB", 0.5f}, {"Pose_8", 2.0f}, {"Pose_9", 2.0f}, {"End", kEndSeconds}});
    }
    ~PopupPack() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    PopupPack(const PopupPack&) = delete;
    PopupPack& operator=(const PopupPack&) = delete;

    const std::string& root() const { return root_; }

  private:
    void writePopup(const std::vector<std::pair<std::string, float>>& animations) const {
        std::ofstream json(root_ + "/skeletons/Popup.json");
        json << R"({ "skeleton": { "width": 300, "height": 800 }, "bones": [ { "name": "root" } ],
  "slots": [ { "name": "Body", "bone": "root", "attachment": "body" } ],
  "attachments": { "Body": { "body": { "x": 0, "y": 400, "width": 300, "height": 800 } } },
  "animations": {)";
        const char* separator = "";
        for (const auto& [animation, seconds] : animations) {
            json << separator << "\n    \"" << animation << R"(": { "bones": { "root": { "rotate": [ )"
                 << R"({ "time": 0, "angle": 0 }, { "time": )" << seconds << R"(, "angle": 0 } ] } } })";
            separator = ",";
        }
        json << "\n  }\n}\n";
        std::ofstream(root_ + "/skeletons/Popup.atlas")
            << "Popup.png\nsize: 16,16\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
            << "body\n  rotate: false\n  xy: 0, 0\n  size: 16, 16\n  orig: 16, 16\n  offset: 0, 0\n  index: "
               "-1\n";
    }

    std::string root_;
};

class MiniGameTest {
  protected:
    MiniGameTest() {
        resetGameStateToProcessStart();
        isIphone5 = true;
        I5_Width = 132;
    }
    ~MiniGameTest() { resetGameStateToProcessStart(); }

    // Runs a scene and lets its first frame pass; returns its layer.
    template <typename T> T* show(const eng::Ptr<eng::Scene>& scene) {
        driver.runScene(scene);
        driver.step();
        return runningLayer<T>();
    }

    template <typename T> T* runningLayer() {
        eng::Scene* scene = driver.runningScene();
        if (!scene || scene->getChildrenCount() == 0)
            return nullptr;
        return dynamic_cast<T*>(scene->getChildren().front().get());
    }

    void advanceTo(double seconds) {
        while (driver.time() < seconds - 1e-9)
            driver.step();
    }

    // A point of `layer`'s space as the finger sees it (the layer is squeezed on tall screens).
    static eng::Vec2 onScreen(const eng::Node* layer, eng::Vec2 layerPoint) {
        return layer->convertToWorldSpace(layerPoint);
    }
    static eng::Vec2 centreOf(const eng::Node* node) {
        eng::Rect box = node->getBoundingBox();
        return node->getParent()->convertToWorldSpace({box.midX(), box.midY()});
    }
    void tapOn(const eng::Node* node) { driver.tap(centreOf(node)); }

    int timesPlayed(const std::string& file) { return driver.sounds().timesPlayed(file); }
    // When `file` started last; -1 when it never did.
    double lastStart(const std::string& file) {
        std::vector<double> times = driver.sounds().startTimes(file);
        return times.empty() ? -1 : times.back();
    }
    bool deliveryEnabled() { return driver.director().isEventDeliveryEnabled(); }

    // The pause popups open on a layer.
    template <typename Popup> static int countChildren(const eng::Node* layer) {
        int count = 0;
        for (const eng::Ptr<eng::Node>& child : layer->getChildren())
            count += dynamic_cast<Popup*>(child.get()) != nullptr;
        return count;
    }

    PopupPack pack;
    eng::HeadlessDriver driver{eng::HeadlessOptions{pack.root(), "", 1}};
    RecordingHostBridge host;
    ScopedHostBridge scopedHost{host};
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
