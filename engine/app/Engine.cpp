/*
 * Sets up the one engine that may live at a time, makes it current through Services, loads the
 * texts of the chosen language and limits how often addresses are opened. Setting or wrapping the
 * audio always leaves some audio in place.
 */
#include "engine/app/Engine.h"

#include "engine/audio/RecordingAudio.h"
#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>

namespace eng {

Engine::Engine(EngineConfig config)
    : dataDir_(config.dataDir), random_(config.seedFromOs ? Random::seedFromOs() : config.seed),
      audio_(config.audio ? std::move(config.audio) : std::make_unique<RecordingAudio>()),
      settings_(config.dataDir, SettingsStore::Writes::Background),
      assets_(config.assetDir, config.language) {
    // Checked at run time in every build, since the engine is reached through a single current
    // pointer.
    if (Services::current()) {
        std::fprintf(stderr, "engine: a second Engine was created while one lives\n");
        std::abort();
    }
    setCurrent(this);
    loadTexts(config.language);
}

void Engine::loadTexts(const std::string& language) {
    if (language.empty())
        return;
    // Language "de" looks for locale/de.mo in the pack.
    const std::string file = assets_.fullPath("locale/" + language + ".mo");
    if (file.empty())
        log::info("Engine", "the pack has no catalogue of texts in ", language,
                  "; they are the original ones");
    else if (!texts_.loadFile(file))
        log::warn("Engine", file, " is not a message catalogue; the texts are the original ones");
}

// The scenes end and the extensions go while this engine is still current, so their clean-up can
// reach it.
Engine::~Engine() {
    director_.end();
    extensions_.clear();
    setCurrent(nullptr);
}

Engine* Engine::current() {
    return static_cast<Engine*>(Services::current());
}

Engine& Engine::get() {
    return static_cast<Engine&>(Services::get());
}

void Engine::setAudio(std::unique_ptr<Audio> audio) {
    if (audio)
        audio_ = std::move(audio);
}

// The wrapper takes ownership of the old audio; if it returns null that audio is gone, so a
// recording one replaces it.
void Engine::wrapAudio(const std::function<std::unique_ptr<Audio>(std::unique_ptr<Audio>)>& wrap) {
    if (auto wrapped = wrap(std::move(audio_)))
        audio_ = std::move(wrapped);
    else
        audio_ = std::make_unique<RecordingAudio>();
}

bool Engine::openUrl(const std::string& url) {
    if (!urlOpener_) {
        log::info("Engine", "no browser to open ", url);
        return false;
    }
    uint64_t now = director_.getFrameCount();
    // Measured in the director's frames, not wall time: 30 frames at 1/60 s are 0.5 s.
    double since = static_cast<double>(now - lastUrlFrame_) * director_.getAnimationInterval();
    // openedUrl_ lets the very first address through, even at frame 0.
    if (openedUrl_ && since < kUrlOpenPause) {
        log::info("Engine", "not opening ", url, " again so soon after the last opening");
        return false;
    }
    // Noted before the opener runs, so a failed attempt starts the pause too.
    openedUrl_ = true;
    lastUrlFrame_ = now;
    return urlOpener_(url);
}

} // namespace eng
