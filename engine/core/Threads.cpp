#include "engine/core/Threads.h"

#include <algorithm>
#include <cerrno>
#include <thread>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#define LV_LINUX_THREADS 1
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace eng {

int usableCores() {
#if defined(LV_LINUX_THREADS)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
#endif
    unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? static_cast<int>(cores) : 1;
}

void runBehindMainLoop() {
#if defined(LV_LINUX_THREADS)
    // On Linux a nice value belongs to one thread, named by its thread id. Ten steps below the main loop
    // is about a tenth of its share of a busy core.
    constexpr int kBehind = 10;
    auto thread = static_cast<id_t>(syscall(SYS_gettid));
    errno = 0;
    int now = getpriority(PRIO_PROCESS, thread);
    if (errno == 0)
        setpriority(PRIO_PROCESS, thread, std::min(now + kBehind, 19));
#endif
}

} // namespace eng
