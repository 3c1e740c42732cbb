// A run recorded with random input and played back from its journal is the same run: the traces of
// both agree line for line. So does a journal written by hand, played twice.
#include "game/program/Program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The folder name carries the process id, so test processes running at the same time do not share
// files. Each test gets a fixture of its own, and the destructor removes the folder with
// everything in it, so no journal or trace passes from one test to the next.
struct ReplayTest : ::testing::Test {
    fs::path folder = fs::temp_directory_path() / ("replay-test-" + std::to_string(::getpid()));
    ReplayTest() { fs::create_directories(folder / "data"); }
    ~ReplayTest() override { fs::remove_all(folder); }

    std::string path(const std::string& name) const { return (folder / name).string(); }
    int run(std::vector<std::string> args) {
        args.insert(args.begin(), {"lollyvale", "--headless", "--data-dir", path("data")});
        std::vector<const char*> argv;
        // The loop must take references: argv points into the strings of args, which have to stay
        // alive and unchanged until runProgram returns.
        for (const auto& a : args)
            argv.push_back(a.c_str());
        return game::runProgram(static_cast<int>(argv.size()), argv.data());
    }
    // A file that cannot be opened reads as an empty string, not as an error.
    std::string read(const std::string& name) const {
        std::ifstream in(path(name));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

} // namespace

TEST_F(ReplayTest, RecordedRandomPlayReplaysToTheSameTrace) {
    ASSERT_EQ(run({"--seed", "11", "--monkey", "11", "--seconds", "150", "--record", path("run.journal"),
                   "--trace", path("first.trace")}),
              0);
    // Neither --seed nor --monkey is given here, so the first run's play can come only from the
    // journal.
    ASSERT_EQ(run({"--replay", path("run.journal"), "--seconds", "150", "--trace", path("second.trace")}), 0);
    std::string first = read("first.trace");
    // More than ten lines are asked for, so that two empty traces cannot pass as equal.
    EXPECT_GT(std::count(first.begin(), first.end(), '\n'), 10);
    EXPECT_EQ(first, read("second.trace"));
    EXPECT_NE(read("run.journal").find("down"), std::string::npos);
}

TEST_F(ReplayTest, HandWrittenJournalPlaysTheSameTwice) {
    // The temporary stream closes at the end of this statement, so the journal is complete on disk
    // before run() reads it.
    std::ofstream(path("hand.journal")) << "lollyvale-journal 1\nseed 5\n"
                                           "at 3 tap 384 200\n"
                                           "at 6 tap 384 512\n"
                                           "at 9 drag 100 100 600 700 1.5\n"
                                           "at 14 back\n";
    ASSERT_EQ(run({"--replay", path("hand.journal"), "--seconds", "30", "--trace", path("a.trace")}), 0);
    ASSERT_EQ(run({"--replay", path("hand.journal"), "--seconds", "30", "--trace", path("b.trace")}), 0);
    EXPECT_EQ(read("a.trace"), read("b.trace"));
}

TEST_F(ReplayTest, ABadJournalStopsWithAMessageNotACrash) {
    std::ofstream(path("bad.journal")) << "seed 1\nat 2 tap 100\n";
    EXPECT_EQ(run({"--replay", path("bad.journal")}), 2);
    EXPECT_EQ(run({"--replay", path("missing.journal")}), 2);
    EXPECT_EQ(run({"--seconds", "abc"}), 2);
}

// The back key on the title ends the game with status 0, as a phone's back key closes it; in kiosk mode
// the game goes on. The trace shows how long each run played.
TEST_F(ReplayTest, TheBackKeyOnTheTitleEndsTheGameButNotAKiosk) {
    std::ofstream(path("back.journal")) << "lollyvale-journal 1\nseed 3\nat 6 back\n";
    // Gives the number that opens the last line, so "6.000 sound stop" would give 6. An empty
    // trace gives -1, and a line without a leading number makes std::stod throw.
    auto lastStamp = [this](const std::string& name) {
        std::istringstream lines(read(name));
        double last = -1;
        for (std::string line; std::getline(lines, line);)
            last = std::stod(line);
        return last;
    };
    ASSERT_EQ(run({"--replay", path("back.journal"), "--seconds", "30", "--trace", path("ends.trace")}), 0);
    EXPECT_NE(read("ends.trace").find("scene MainScreen"), std::string::npos);
    EXPECT_NE(read("ends.trace").find("host getInstance"), std::string::npos);
    // The limit is 30 seconds and the key comes at 6, so a last stamp below 6.1 means the key
    // ended the run. The "host getInstance" line is expected of both runs and does not tell them
    // apart.
    EXPECT_LT(lastStamp("ends.trace"), 6.1);

    ASSERT_EQ(
        run({"--kiosk", "--replay", path("back.journal"), "--seconds", "30", "--trace", path("on.trace")}),
        0);
    EXPECT_NE(read("on.trace").find("host getInstance"), std::string::npos);
    EXPECT_GT(lastStamp("on.trace"), 20);
}
