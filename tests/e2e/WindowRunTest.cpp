// A window run from outside: the signals that end a program (a closed terminal's too) end it through
// its clean shutdown, and a desktop without a session bus gets no bus started by the game. Each run is
// a child process, so that its window and its signals are its own. A window needs a display: these run
// on a real X server under Xvfb (./test does so) and are skipped elsewhere.
#include "game/program/Program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool onRealServer() {
    const char* driver = std::getenv("LV_WINDOW_VIDEODRIVER");
    return driver && std::string(driver) != "dummy";
}

std::string textOf(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct WindowRunTest : ::testing::Test {
    fs::path folder = fs::temp_directory_path() / ("window-run-test-" + std::to_string(::getpid()));
    fs::path trace = folder / "run.trace";

    WindowRunTest() { fs::create_directories(folder / "config"); }
    ~WindowRunTest() override { fs::remove_all(folder); }

    // Starts the game in a window (closing by itself after `seconds`), with `path` ahead of PATH.
    pid_t start(double seconds, const std::string& path = "") {
        std::vector<std::string> args = {"lollyvale",
                                         "--mute",
                                         "--timing",
                                         "--seconds",
                                         std::to_string(seconds),
                                         "--data-dir",
                                         (folder / "data").string(),
                                         "--trace",
                                         trace.string()};
        pid_t child = ::fork();
        if (child != 0)
            return child;
        ::setenv("SDL_VIDEODRIVER", onRealServer() ? std::getenv("LV_WINDOW_VIDEODRIVER") : "dummy", 1);
        ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        if (!path.empty())
            ::setenv("PATH", (path + ":" + std::getenv("PATH")).c_str(), 1);
        std::vector<const char*> argv;
        for (const auto& a : args)
            argv.push_back(a.c_str());
        ::_exit(game::runProgram(static_cast<int>(argv.size()), argv.data()));
    }

    // Waits until the running trace (still beside its name) shows the title.
    bool waitForTheTitle() {
        for (int tries = 0; tries < 600; ++tries) {
            for (const auto& entry : fs::directory_iterator(folder))
                if (entry.path().filename().string().rfind("run.trace", 0) == 0 &&
                    textOf(entry.path()).find("scene MainScreen") != std::string::npos)
                    return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
};

} // namespace

TEST_F(WindowRunTest, TheSignalsThatEndAProgramEndItThroughItsCleanShutdown) {
    if (!onRealServer())
        GTEST_SKIP() << "a window run needs a display";
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        fs::remove(trace);
        pid_t child = start(60);
        ASSERT_GT(child, 0);
        ASSERT_TRUE(waitForTheTitle());
        ::kill(child, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        EXPECT_NE(textOf(trace).find("scene MainScreen"), std::string::npos) << "the trace is put in place";
    }
}

TEST_F(WindowRunTest, NoSessionBusIsStartedWhereTheDesktopHasNone) {
    if (!onRealServer())
        GTEST_SKIP() << "a window run needs a display";
    fs::path bin = folder / "bin", started = folder / "bus-started";
    fs::create_directories(bin);
    std::ofstream(bin / "dbus-launch") << "#!/bin/sh\ntouch '" << started.string() << "'\nexit 1\n";
    fs::permissions(bin / "dbus-launch", fs::perms::owner_all);
    pid_t child = start(2, bin.string());
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_FALSE(fs::exists(started)) << "the game started a session bus of its own";
}
