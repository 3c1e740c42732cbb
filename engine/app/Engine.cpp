#include "engine/app/Engine.h"

#include "engine/audio/RecordingAudio.h"
#include "engine/core/Log.h"
#include "engine/core/Threads.h"

#include <cstdio>
#include <cstdlib>

namespace eng {

Engine::Engine(EngineConfig config)
    : dataDir_(config.dataDir), random_(config.seedFromOs ? Random::seedFromOs() : config.seed),
      audio_(config.audio ? std::move(config.audio) : std::make_unique<RecordingAudio>()),
      settings_(config.dataDir,
                kHasThreads ? SettingsStore::Writes::Background : SettingsStore::Writes::Immediate),
      assets_(config.assetDir) {
    if (Services::current()) {
        std::fprintf(stderr, "engine: a second Engine was created while one lives\n");
        std::abort();
    }
    setCurrent(this);
}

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
    return urlOpener_(url);
}

} // namespace eng
