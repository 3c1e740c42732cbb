#pragma once
// HangUp: a closed terminal or session (SIGHUP) ends a window run the way SIGTERM and SIGINT do, through
// the event loop's own quit, so that the game's clean shutdown (settings, trace, journal) runs.
//
// The handler only notes the signal; the loop asks once a frame and turns it into a quit event.
namespace eng {

// Installs the handler (once; later calls do nothing).
void catchHangUp();
// True once after each SIGHUP that arrived.
bool takeHangUp();

} // namespace eng
