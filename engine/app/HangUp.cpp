#include "engine/app/HangUp.h"

#include <csignal>
#include <initializer_list>

namespace eng {

namespace {
// A signal handler can only leave a note where the loop finds it.
volatile std::sig_atomic_t hungUp = 0;

void noteHangUp(int) {
    hungUp = 1;
}
} // namespace

void catchHangUp() {
    struct sigaction action {};
    action.sa_handler = noteHangUp;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

bool takeHangUp() {
    if (!hungUp)
        return false;
    hungUp = 0;
    return true;
}

} // namespace eng
