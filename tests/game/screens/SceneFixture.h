#pragma once
// What the title and opening-run tests share: a tiny asset pack with the two characters, so that
// animation lengths and hit boxes are known exactly, and a few ways to look at a running scene.
#include "game/app/GameState.h"
#include "game/platform/RecordingHostBridge.h"

#include "engine/app/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace game::testing {

using AnimationLengths = std::vector<std::pair<std::string, float>>;

// The heroine's animations with the lengths the tests count on.
inline const AnimationLengths& heroineAnimations() {
    static const AnimationLengths lengths = {
        {"Idle2_EB", 1.0f},       {"Idle_EB", 0.5f},
        {"Idle", 0.5f},           {"Left", 1.0f},
        {"RIght", 1.0f},          {"Random", 1.0f},
        {"Tap_2", 1.5f},          {"Tap_3", 2.5f},
        {"Side_Run", 0.5f},       {"Left_To_Right_Lipsing", 4.5f},
        {"Side_Run_Happy", 0.5f}, {"Idle2_To_Left", 0.4f},
        {"Left_Idle_EB", 0.3f},   {"Left_Idle", 0.3f},
    };
    return lengths;
}

inline const AnimationLengths& catAnimations() {
    static const AnimationLengths lengths = {
        {"Run_EB", 0.5f}, {"Idle_Happy_EB", 0.6f}, {"Happy", 0.8f}, {"Idle", 0.5f}, {"Idle_EB", 0.4f},
    };
    return lengths;
}

// A folder holding "Popup.json"/"Popup.atlas" and "Cat.json"/"Cat.atlas": one 300 × 800 body picture
// standing on the skeleton's origin, and one animation per name lasting its length. Every other asset
// is missing, so pictures draw as placeholders. Removed with the object.
class CharacterPack {
  public:
    CharacterPack() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lollyvale-pack-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            root_ = pattern;
        std::filesystem::create_directories(root_ + "/skeletons");
        writeSkeleton("Popup", heroineAnimations());
        writeSkeleton("Cat", catAnimations());
    }
    ~CharacterPack() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    CharacterPack(const CharacterPack&) = delete;
    CharacterPack& operator=(const CharacterPack&) = delete;

    const std::string& root() const { return root_; }

  private:
    void writeSkeleton(const std::string& name, const AnimationLengths& animations) const {
        std::ofstream json(root_ + "/skeletons/" + name + ".json");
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
        std::ofstream(root_ + "/skeletons/" + name + ".atlas")
            << name << ".png\nsize: 16,16\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
            << "body\n  rotate: false\n  xy: 0, 0\n  size: 16, 16\n  orig: 16, 16\n  offset: 0, 0\n  index: "
               "-1\n";
    }

    std::string root_;
};

// The common set-up of a scene test: the process-wide state as the launch leaves it, a recording
// host, and a driver on the character pack.
class SceneTest {
  protected:
    SceneTest() {
        resetGameStateToProcessStart();
        isIphone5 = true;
        I5_Width = 132;
        // Kept instead of printed: the pack lacks every picture, and each scene names itself.
        previousSink_ =
            eng::log::setSink([this](eng::LogLevel, const std::string& tag, const std::string& message) {
                logLines.push_back(tag + ": " + message);
            });
    }
    ~SceneTest() {
        eng::log::setSink(previousSink_);
        resetGameStateToProcessStart();
    }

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

    // Steps whole frames until the virtual clock has reached `seconds`.
    void advanceTo(double seconds) {
        while (driver.time() < seconds - 1e-9)
            driver.step();
    }

    // The scene class that the running scene holds, or null when it holds another.
    template <typename T> T* runningLayer() {
        eng::Scene* scene = driver.runningScene();
        if (!scene || scene->getChildrenCount() == 0)
            return nullptr;
        return dynamic_cast<T*>(scene->getChildren().front().get());
    }

    // Taps the middle of a node's bounding box.
    void tapOn(const eng::Node* node) {
        eng::Rect box = node->getBoundingBox();
        driver.tap(node->getParent()->convertToWorldSpace({box.midX(), box.midY()}));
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

    std::vector<std::string> logLines;
    CharacterPack pack;
    eng::HeadlessDriver driver{eng::HeadlessOptions{pack.root(), "", 1}};
    RecordingHostBridge host;
    ScopedHostBridge scopedHost{host};

  private:
    eng::log::Sink previousSink_;
};

} // namespace game::testing
