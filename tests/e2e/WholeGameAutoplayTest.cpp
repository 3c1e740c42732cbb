// One whole game played by the game's own autoplay, headless, on the default pack, as a child who errs
// now and then: from the launch through the title and the opening run, every station's mini-game
// finished (three chocolates, three letter fields, three questions, three lollipop puzzles, eight
// things, three memory showings) and the candy kitchen's six steps with one failure at the stove and
// one at the fridge, on to the board of the next game, where the heroine walks again. Nothing the game
// asks for is missing from the pack.
#include "engine/core/Log.h"
#include "game/program/Program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The scenes of the trace in order, each run of one scene counted once per showing.
std::vector<std::string> scenesOf(const std::string& trace) {
    std::vector<std::string> scenes;
    std::istringstream lines(trace);
    std::string line;
    while (std::getline(lines, line)) {
        size_t at = line.find(" scene ");
        if (at != std::string::npos)
            scenes.push_back(line.substr(at + 7));
    }
    return scenes;
}

int countOf(const std::vector<std::string>& scenes, const std::string& name) {
    int n = 0;
    for (const std::string& scene : scenes)
        n += scene == name;
    return n;
}

} // namespace

TEST(WholeGameAutoplayTest, EveryMiniGameFinishedAndTheKitchenOnIntoTheNextGame) {
    fs::path folder = fs::temp_directory_path() / ("whole-game-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::vector<std::string> missing;
    eng::log::Sink previous = eng::log::setSink(
        [&missing](eng::LogLevel level, const std::string& tag, const std::string& message) {
            if (level >= eng::LogLevel::Warn && message.find("missing") != std::string::npos)
                missing.push_back(tag + ": " + message);
        });
    std::string trace = (folder / "run.trace").string();
    std::vector<std::string> args = {"lollyvale", "--headless", "--autoplay",
                                     "--seed",    "1",          "--seconds",
                                     "960",       "--data-dir", (folder / "data").string(),
                                     "--trace",   trace};
    std::vector<const char*> argv;
    for (const auto& a : args)
        argv.push_back(a.c_str());
    int status = game::runProgram(static_cast<int>(argv.size()), argv.data());
    eng::log::setSink(previous);
    std::ifstream in(trace);
    std::stringstream text;
    text << in.rdbuf();
    fs::remove_all(folder);
    ASSERT_EQ(status, 0);

    std::vector<std::string> scenes = scenesOf(text.str());
    // One whole game: up to the board that the kitchen leads on to (a quick run may go on into the next).
    auto kitchen = std::find(scenes.begin(), scenes.end(), "Phase8");
    auto nextBoard = std::find(kitchen, scenes.end(), "LevelScreen");
    if (nextBoard != scenes.end())
        scenes.erase(nextBoard + 1, scenes.end());
    const std::vector<std::pair<std::string, int>> showings = {
        {"Phase2", 3},
        {"Phase3", 3},
        {"Phase4", 1},
        {"Phase5", 3},
        {"Phase6", 1},
        {"Phase7", 3},
        // six kitchen steps, the stove's and the fridge's once again after their failure
        {"Phase8", 8},
    };
    for (const auto& [scene, times] : showings)
        EXPECT_EQ(countOf(scenes, scene), times) << scene;
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back(), "LevelScreen") << "the kitchen leads on to the board of the next game";
    const std::string& all = text.str();
    EXPECT_NE(all.find("Now Zuzu has all the letters.mp3"), std::string::npos);
    EXPECT_NE(all.find("We collected enough number of candies.mp3"), std::string::npos);
    EXPECT_NE(all.find("We have filled the lollipops.mp3"), std::string::npos);
    EXPECT_NE(all.find("Great, we have all the things.mp3"), std::string::npos);
    EXPECT_NE(all.find("Great, Now we can move ahead.mp3"), std::string::npos);
    EXPECT_NE(all.find("Stove Timer.mp3"), std::string::npos) << "the stove ran too long once";
    EXPECT_TRUE(missing.empty()) << missing.front();
}
