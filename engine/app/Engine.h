#pragma once
// Engine: the services of one running game, owned in one place.
//
// The desktop program and the headless driver each create exactly one Engine; while it lives it is the
// current one, and code that has no other way to reach a service (a sound helper, a layer that needs the
// design size) asks Engine::current(). Tests create a fresh Engine per test, so nothing leaks between
// them.
#include "engine/audio/Audio.h"
#include "engine/core/Assets.h"
#include "engine/core/Director.h"
#include "engine/core/MessageCatalogue.h"
#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "engine/store/SettingsStore.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace eng {

struct EngineConfig {
    std::string assetDir; // the asset pack; empty: no assets
    std::string dataDir;  // settings and saved pictures; empty: kept in memory only
    uint64_t seed = 1;
    // The language of the pack's copies and of the program's texts (its catalogue "locale/<code>.mo" in
    // the pack); empty: the original language.
    std::string language;
    bool seedFromOs = false;
    std::unique_ptr<Audio> audio; // null: a recording (silent) audio
};

class Engine final : public Services {
  public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that lives now, or null.
    static Engine* current();
    // The engine that lives now; aborts with a message when there is none.
    static Engine& get();

    Director& director() override { return director_; }
    Random& random() override { return random_; }
    Audio& audio() { return *audio_; }
    SettingsStore& settings() { return settings_; }
    Assets& assets() override { return assets_; }
    // The program's texts in the chosen language (empty: the original texts).
    const MessageCatalogue& texts() const { return texts_; }
    const std::string& dataDir() const override { return dataDir_; }
    // Replaces the sound engine (the desktop puts in the real one once the device is open).
    void setAudio(std::unique_ptr<Audio> audio);
    // Puts a layer around the sound engine (the trace): `wrap` gets the current one and returns the new.
    void wrapAudio(const std::function<std::unique_ptr<Audio>(std::unique_ptr<Audio>)>& wrap);

    // Opens a web address in the system browser; replaced by a recorder in tests. A browser takes a
    // while to show: within kUrlOpenPause seconds of an opening (frames of the Director, which count on
    // through a pause) any further one is refused with a log line, however often it is asked for.
    using UrlOpener = std::function<bool(const std::string& url)>;
    void setUrlOpener(UrlOpener opener) { urlOpener_ = std::move(opener); }
    bool openUrl(const std::string& url);
    static constexpr double kUrlOpenPause = 4.0;

    // Whether a named part of the pack is in. A page brings the pack in parts; asking for one that is
    // not in yet brings it before the others. Without a part loader (the desktop) the whole pack is in.
    using PackPartLoader = std::function<bool(const std::string& part)>;
    void setPackPartLoader(PackPartLoader loader) { packPartLoader_ = std::move(loader); }
    bool packPartIn(const std::string& part) { return !packPartLoader_ || packPartLoader_(part); }

  protected:
    std::unique_ptr<Extension>& extensionSlot(const void* key) override { return extensions_[key]; }

  private:
    void loadTexts(const std::string& language);

    std::string dataDir_;
    Random random_;
    std::unique_ptr<Audio> audio_;
    SettingsStore settings_;
    Assets assets_;
    MessageCatalogue texts_;
    UrlOpener urlOpener_;
    PackPartLoader packPartLoader_;
    bool openedUrl_ = false;
    uint64_t lastUrlFrame_ = 0;
    std::unordered_map<const void*, std::unique_ptr<Extension>> extensions_;
    Director director_; // last member: scenes die first, while every service still exists
};

} // namespace eng
