/*
 * Opens the trace and the journal when their paths are given, and has the engine's observers write
 * to them.
 */
#include "game/program/RunRecorder.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

namespace game {

// Each file is closed before the results are joined; a direct && would leave the journal open
// after a failed trace.
bool RunRecorder::close() {
    bool traced = trace_.close();
    bool journalled = journal_.close();
    return traced && journalled;
}

bool RunRecorder::open(const ProgramOptions& o, eng::Engine& engine, uint64_t seed) {
    eng::Director& director = engine.director();
    if (!o.tracePath.empty()) {
        if (!trace_.open(o.tracePath)) {
            std::fprintf(stderr, "lollyvale: cannot write the trace %s\n", o.tracePath.c_str());
            return false;
        }
        trace_.setClock([&director] { return director.getTime(); });
        // The tracing goes around the audio the engine already has, so that audio must be set
        // before this call.
        engine.wrapAudio([this](std::unique_ptr<eng::Audio> inner) {
            return std::make_unique<eng::TracingAudio>(std::move(inner), trace_);
        });
        engine.random().setObserver(
            [this](uint32_t value) { trace_.line("random " + std::to_string(value)); });
    }
    if (!o.recordPath.empty()) {
        if (!journal_.open(o.recordPath, seed)) {
            std::fprintf(stderr, "lollyvale: cannot write the journal %s\n", o.recordPath.c_str());
            return false;
        }
        director.setInputObserver([this](const eng::InputEvent& e) { journal_.write(e); });
    }
    // The observers hold `this`, so the recorder must stay in place while the engine can call
    // them.
    director.setSceneObserver([this](eng::Scene* scene) { trace_.line("scene " + eng::sceneName(scene)); });
    return true;
}

} // namespace game
