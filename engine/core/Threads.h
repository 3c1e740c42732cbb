#pragma once
// Threads: whether this build may start threads of its own. The browser build runs on one thread
// (threads in a page need headers that a plain web host does not send); there, the work that other
// builds hand to a thread (decoding pictures, writing settings and pictures, opening the sound device)
// is done on the main loop instead.
namespace eng {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kHasThreads = false;
#else
constexpr bool kHasThreads = true;
#endif

} // namespace eng
