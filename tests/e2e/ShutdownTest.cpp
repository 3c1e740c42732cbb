// The end of a run: sounds still playing when the engine shuts down stop into a trace that is still
// open, so the trace keeps its last line and nothing touches a closed file. The run goes on in a child
// process whose freed memory is poisoned (as MALLOC_PERTURB_ does), so that a write through a closed
// file crashes instead of passing unnoticed.
#include "game/program/Program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string lastLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line, last;
    while (std::getline(in, line))
        if (line.find(" random ") == std::string::npos)
            last = line;
    return last;
}

} // namespace

TEST(ShutdownTest, ASoundStoppedAtShutdownReachesTheOpenTrace) {
    fs::path folder = fs::temp_directory_path() / ("shutdown-test-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    fs::path trace = folder / "run.trace";
    // At 6 s the heroine's run is under way: its sound action is still running when the run ends.
    std::vector<std::string> args = {"lollyvale", "--headless",  "--autoplay",
                                     "--seconds", "6",           "--seed",
                                     "3",         "--data-dir",  (folder / "data").string(),
                                     "--trace",   trace.string()};
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        mallopt(M_PERTURB, 165);
        std::vector<const char*> argv;
        for (const auto& a : args)
            argv.push_back(a.c_str());
        ::_exit(game::runProgram(static_cast<int>(argv.size()), argv.data()));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(lastLine(trace).rfind("6.000 sound stop ", 0), 0u) << lastLine(trace);
    fs::remove_all(folder);
}
