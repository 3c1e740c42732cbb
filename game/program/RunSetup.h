#pragma once
// RunSetup: what a run of the game sets up alike in a window and headless. Each run makes its own
// engine and drives its own loop; around them it goes the same way:
//
//   RunSetup run(options);            // before the engine: the trace and the journal outlive it
//   run.prepare();                    // the journal to replay, the seed, the folders, the language
//   ... the engine, from run.seed(), run.assetDir(), run.dataDir(), run.engineLanguage() ...
//   RunHost host(options, run, end);  // the host the game talks to; `end` is its way out of the title
//   run.equip(engine);                // the trace and the journal, then the ways of play
//   RunHands hands(...);              // before every frame: the journal's hands and the autoplay
//   return run.finish(code);          // after the engine is gone
#include "engine/app/Engine.h"
#include "engine/app/Journal.h"
#include "game/platform/HostBridge.h"
#include "game/platform/TracingHostBridge.h"
#include "game/program/Autoplay.h"
#include "game/program/LanguageChoice.h"
#include "game/program/ProgramOptions.h"
#include "game/program/RunRecorder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace game {

// The folder of settings and the candy picture: the option's, or the user's default one.
std::string findDataDir(const ProgramOptions& o);

class RunSetup {
  public:
    explicit RunSetup(const ProgramOptions& o) : options_(o) {}

    // Reads the journal to replay, picks the seed (the journal's, the option's or a random one) and the
    // language (a window's from its options and the desktop's environment, a headless run's from its
    // options alone; one that cannot be had is said in the log); false, said on stderr, when the journal
    // cannot be read.
    bool prepare();
    uint64_t seed() const { return seed_; }
    const eng::Journal* replay() const { return replay_.get(); }
    const std::string& assetDir() const { return assetDir_; }
    const std::string& dataDir() const { return dataDir_; }
    const LanguageChoice& language() const { return language_; }
    // The engine's name for the language: English is the pack's own, with nothing in its place.
    std::string engineLanguage() const { return language_.code == "en" ? std::string() : language_.code; }
    RunRecorder& recorder() { return recorder_; }

    // Hooks the trace and the journal to `engine`, then guided play's one voice at a time (after the
    // trace, so that the trace shows when each voice really plays), and sets the ways of play. False
    // when a file cannot be written.
    bool equip(eng::Engine& engine);

    // The run's exit status from its loop's `code`: 1 instead of 0 when the trace or the journal could
    // not be written in full. Closes both, so the engine must be gone.
    int finish(int code);

  private:
    const ProgramOptions& options_;
    std::unique_ptr<eng::Journal> replay_;
    uint64_t seed_ = 0;
    std::string assetDir_, dataDir_;
    LanguageChoice language_;
    RunRecorder recorder_;
};

// The host the game talks to, installed for as long as this lives (so it is made after the engine and
// goes before it): the desktop's, seen through the trace when the run writes one. Its way out of the
// title calls `end`, but not in kiosk mode.
class RunHost {
  public:
    RunHost(const ProgramOptions& o, RunSetup& run, std::function<void()> end);

  private:
    DesktopHostBridge desktop_;
    std::unique_ptr<TracingHostBridge> traced_;
    ScopedHostBridge installed_;
};

// The hands that play a run besides the user's: a journal played back and the autoplay. Called before
// every frame, in a window and headless alike; `lifeCycle` takes a trip to the background (true) or back.
class RunHands {
  public:
    RunHands(const ProgramOptions& o, const RunSetup& run, eng::Director& director);
    void act(const std::function<void(bool background)>& lifeCycle);
    bool replaying() const { return player_ != nullptr; }
    uint64_t lastFrame() const { return player_ ? player_->lastFrame() : 0; }

  private:
    eng::Director& director_;
    std::unique_ptr<eng::JournalPlayer> player_;
    Autoplay autoplay_;
    bool autoplayOn_;
};

} // namespace game
