#pragma once
// Threads: whether this build may start threads of its own, how many cores its threads may run on, and
// how a helper thread stands back for the main loop.
//
// The browser build runs on one thread (threads in a page need headers that a plain web host does not
// send); there, the work that other builds hand to a thread (decoding pictures, writing settings and
// pictures, opening the sound device) is done on the main loop instead.
//
// A helper thread that works in bulk (decoding a scene's pictures) runs behind the main loop: on a
// machine of two cores, four such threads at the main loop's priority would take most of the processor
// from the frames just as a new scene starts. It still has every core the frames leave idle.
namespace eng {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kHasThreads = false;
#else
constexpr bool kHasThreads = true;
#endif

// The cores this process may run on (a process pinned to two cores of sixteen has two); at least 1.
int usableCores();

// Lowers the calling thread's priority below the main loop's; nothing where threads have no
// priorities of their own.
void runBehindMainLoop();

} // namespace eng
