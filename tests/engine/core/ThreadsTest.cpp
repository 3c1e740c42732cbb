// The cores a process may use and the helper threads' place behind the main loop: a process pinned to
// fewer cores than the machine has counts only those (so it starts no more decoding threads than it can
// run), and a thread that stands back lowers itself alone, never the thread that draws the frames.
#include "engine/core/Threads.h"

#include <gtest/gtest.h>

#include <thread>

#if defined(__linux__)
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

#if defined(__linux__)
int niceOfThread(long thread) {
    return getpriority(PRIO_PROCESS, static_cast<id_t>(thread));
}

TEST(ThreadsTest, UsableCoresAreTheOnesThisProcessMayRunOn) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(eng::usableCores(), CPU_COUNT(&all));
    int pinned = 0;
    std::thread([&] { // pinned to the first core it may use, as by taskset
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &all)) {
                CPU_SET(cpu, &one);
                break;
            }
        if (sched_setaffinity(0, sizeof one, &one) == 0)
            pinned = eng::usableCores();
    })
        .join();
    EXPECT_EQ(pinned, 1);
}

TEST(ThreadsTest, AThreadThatStandsBackLowersItselfAlone) {
    long main = syscall(SYS_gettid);
    int mainNice = niceOfThread(main);
    int before = 0, after = 0;
    std::thread([&] {
        long self = syscall(SYS_gettid);
        before = niceOfThread(self);
        eng::runBehindMainLoop();
        after = niceOfThread(self);
    }).join();
    EXPECT_TRUE(after > before || before == 19) << before << " → " << after; // 19 is the lowest
    EXPECT_LE(after, 19);
    EXPECT_EQ(niceOfThread(main), mainNice);
}
#endif

} // namespace
