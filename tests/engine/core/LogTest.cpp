// Lines logged from several threads at once (the settings writer, the picture threads and the game's
// own) reach the sink one at a time, so a sink may keep them in a plain list.
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using namespace eng;

TEST(Log, LinesFromManyThreadsReachTheSinkOneAtATime) {
    std::vector<std::string> lines;
    log::Sink previous = log::setSink(
        [&](LogLevel, const std::string& tag, const std::string& m) { lines.push_back(tag + ": " + m); });
    constexpr int kThreads = 4, kLines = 5000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                log::warn("Thread", t, " line ", i);
        });
    for (auto& thread : threads)
        thread.join();
    log::setSink(previous);
    ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines));
    EXPECT_EQ(lines.back().rfind("Thread: ", 0), 0u);
}

} // namespace
