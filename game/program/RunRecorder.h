#pragma once
// RunRecorder: what a run writes besides the game itself, the trace and the journal. It is made before
// the engine and unmade after it, so that sounds stopped while the engine shuts down still reach an open
// trace. The host's calls reach the trace through a bridge the run installs (RunSetup.h).
#include "engine/app/Engine.h"
#include "engine/app/Journal.h"
#include "engine/app/Trace.h"
#include "game/program/ProgramOptions.h"

#include <cstdint>

namespace game {

class RunRecorder {
  public:
    // Opens the files the options name and hooks them to `engine`: its scenes, sounds and random numbers
    // go to the trace, its input to the journal. False, said on stderr, when a file cannot be written.
    bool open(const ProgramOptions& o, eng::Engine& engine, uint64_t seed);
    // Closes both files; false (each failure logged once, by name) when a line could not be written.
    bool close();
    eng::TraceWriter& trace() { return trace_; }

  private:
    eng::TraceWriter trace_;
    eng::JournalWriter journal_;
};

} // namespace game
