#pragma once
// HangUp: the signals that end a program (SIGTERM from a shutdown, SIGINT from Ctrl+C, SIGHUP from a
// closed terminal or session) end a window run through the loop's own end, so that the game's clean
// shutdown (settings, trace, journal) runs; in kiosk mode too, where closing the window does nothing
// (a classroom computer that shuts down must still end the game).
//
// The handler only notes the signal; the loop asks once a frame.
namespace eng {

// Installs the handlers (again after each call: they replace SDL's own for SIGTERM and SIGINT).
void catchHangUp();
// True once after each such signal that arrived.
bool takeHangUp();

} // namespace eng
