// One fixed run of a whole game — seed 1, the autoplay's taps, drags and mistakes, no asset pack (so
// nothing depends on how the pictures and voices were made), from the launch through every mini-game
// and the kitchen into the next game — must do exactly what it did before: the hash of
// its trace is compared with the value below. When a change of the game's behaviour is meant, the test
// prints the new value: put it here, deliberately.
#include "game/program/Program.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kGoldenTraceHash = 0xdf29f3d949ba7657ull;

uint64_t fnv1a(const std::string& text) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

} // namespace

TEST(DeterminismTest, AFixedRunDoesWhatItDidBefore) {
    fs::path folder = fs::temp_directory_path() / ("determinism-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::string trace = (folder / "run.trace").string();
    std::vector<std::string> args = {"lollyvale",
                                     "--headless",
                                     "--autoplay",
                                     "--seed",
                                     "1",
                                     "--seconds",
                                     "900",
                                     "--assets",
                                     (folder / "no-pack").string(),
                                     "--data-dir",
                                     (folder / "data").string(),
                                     "--trace",
                                     trace};
    std::vector<const char*> argv;
    for (const auto& a : args)
        argv.push_back(a.c_str());
    ASSERT_EQ(game::runProgram(static_cast<int>(argv.size()), argv.data()), 0);
    std::ifstream in(trace);
    std::stringstream text;
    text << in.rdbuf();
    fs::remove_all(folder);
    ASSERT_NE(text.str().find("scene LevelScreen"), std::string::npos) << "the run should reach the board";
    ASSERT_NE(text.str().find("scene Phase8"), std::string::npos) << "the run should reach the kitchen";
    uint64_t hash = fnv1a(text.str());
    char shown[32];
    std::snprintf(shown, sizeof shown, "0x%016llxull", static_cast<unsigned long long>(hash));
    EXPECT_EQ(hash, kGoldenTraceHash)
        << "the fixed run changed; if that is meant, set kGoldenTraceHash = " << shown;
}
