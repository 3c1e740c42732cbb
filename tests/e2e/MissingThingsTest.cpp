// Damaged and missing things: the game goes on with placeholders, silence or defaults, says so once in
// its log, and loses nothing it had written.
#include "engine/core/Log.h"
#include "game/program/Program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs the whole program inside the test process and keeps its log lines for the test to search.
// GoogleTest builds a new fixture for each test, so lines starts empty; the folder name depends
// only on the process id, so the next test gets a clean folder because the destructor removes this
// one.
struct MissingThingsTest : ::testing::Test {
    fs::path folder = fs::temp_directory_path() / ("missing-test-" + std::to_string(::getpid()));
    std::vector<std::string> lines;
    // The sink that was set before the test, put back by the destructor.
    eng::log::Sink previous;

    MissingThingsTest() {
        fs::create_directories(folder);
        // The sink writes into this fixture's lines, so it must not outlive the fixture. Messages
        // below Info are dropped and cannot be counted.
        previous =
            eng::log::setSink([this](eng::LogLevel level, const std::string& tag, const std::string& m) {
                if (level >= eng::LogLevel::Info)
                    lines.push_back(tag + ": " + m);
            });
    }
    ~MissingThingsTest() override {
        // The sink goes back first, so nothing logged from here on reaches a fixture being
        // destroyed.
        eng::log::setSink(previous);
        fs::remove_all(folder);
    }
    // Takes args by value so that the program name can be put in front without touching the
    // caller's list. Returns the program's exit code; lines keeps growing over several runs in one
    // test unless it is cleared.
    int run(std::vector<std::string> args) {
        args.insert(args.begin(), "lollyvale");
        std::vector<const char*> argv;
        for (const auto& a : args)
            argv.push_back(a.c_str());
        return game::runProgram(static_cast<int>(argv.size()), argv.data());
    }
    // Counts the lines that contain the text, not its occurrences: a line holding it twice adds 1.
    // The search covers the tag as well as the message.
    int count(const std::string& text) const {
        int n = 0;
        for (const auto& line : lines)
            n += line.find(text) != std::string::npos;
        return n;
    }
    // Judged from the log alone: true once a line names the scene after the word "scene", even if
    // the game has since left it.
    bool reached(const std::string& scene) const { return count("scene " + scene) > 0; }
};

} // namespace

TEST_F(MissingThingsTest, NoAssetFolderStillPlaysFromLaunchToTheStations) {
    ASSERT_EQ(run({"--headless", "--autoplay", "--seconds", "240", "--seed", "3", "--assets",
                   (folder / "no-such-pack").string(), "--data-dir", (folder / "data").string()}),
              0);
    // Exactly one line for the whole folder, however many files the game then fails to find in it.
    EXPECT_EQ(count("does not exist"), 1);
    EXPECT_TRUE(reached("LevelScreen"));
    EXPECT_TRUE(reached("Phase2"));
}

TEST_F(MissingThingsTest, SingleMissingFilesOfEveryKindAreNamedOnceAndTheGameGoesOn) {
    const fs::path pack = LV_ASSET_DIR;
    if (!fs::is_directory(pack / "images"))
        GTEST_SKIP() << "no asset pack at " << pack;
    // A copy of the pack made of links, less one picture, one voice, one skeleton and one particle file.
    const std::vector<std::string> missing = {"LS_Bg.png", "Its zuzus turn, Tap on the dice.mp3", "Cat.atlas",
                                              "eventPartical1.plist"};
    fs::path holey = folder / "pack";
    // The walk gives a folder before its contents, so the parent of each link already exists. The
    // links hold the paths as the walk gives them, so LV_ASSET_DIR must be absolute for them to
    // resolve.
    for (const auto& entry : fs::recursive_directory_iterator(pack)) {
        fs::path target = holey / fs::relative(entry.path(), pack);
        if (entry.is_directory())
            fs::create_directories(target);
        else if (std::find(missing.begin(), missing.end(), entry.path().filename().string()) == missing.end())
            fs::create_symlink(entry.path(), target);
    }
    ASSERT_EQ(run({"--headless", "--autoplay", "--seconds", "240", "--seed", "5", "--assets", holey.string(),
                   "--data-dir", (folder / "data").string()}),
              0);
    EXPECT_TRUE(reached("Phase2"));
    // Together with the next check this asks for exactly one line; the two are apart so that a
    // repeat fails with its own message.
    EXPECT_GE(count("LS_Bg.png"), 1);
    EXPECT_LE(count("LS_Bg.png"), 1) << "a missing picture is named once";
    EXPECT_GE(count("Cat.atlas"), 1);
}

// A pack whose particle files are all links to an endless device, with a FIFO for the title's picture
// and its sky: the run neither hangs nor grows, it ends on time with one line for each.
TEST_F(MissingThingsTest, PackFilesThatWouldHangOrFloodAreRefusedByNameAndTheRunEndsOnTime) {
    const fs::path pack = LV_ASSET_DIR;
    if (!fs::is_directory(pack / "images"))
        GTEST_SKIP() << "no asset pack at " << pack;
    fs::path planted = folder / "pack";
    for (const auto& entry : fs::recursive_directory_iterator(pack)) {
        fs::path target = planted / fs::relative(entry.path(), pack);
        // The names are tested before the extension, so SkyParticle.plist becomes a FIFO while the
        // other .plist files link to /dev/zero. Opening a FIFO to read blocks until a writer
        // comes, and /dev/zero never reaches an end.
        std::string name = entry.path().filename().string();
        if (entry.is_directory())
            fs::create_directories(target);
        else if (name == "Ms_Bg.png" || name == "SkyParticle.plist")
            ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
        else
            fs::create_symlink(entry.path().extension() == ".plist" ? fs::path("/dev/zero") : entry.path(),
                               target);
    }
    ASSERT_EQ(run({"--headless", "--autoplay", "--seconds", "60", "--seed", "1", "--assets", planted.string(),
                   "--data-dir", (folder / "data").string()}),
              0);
    EXPECT_TRUE(reached("LevelScreen")) << "the game went on";
    EXPECT_EQ(count("Ms_Bg.png is a FIFO, not a regular file"), 1);
    // The sky is reported again for each scene that makes one: two visits to MainScreen and one to
    // Phase1 must give 3 lines.
    EXPECT_EQ(count("SkyParticle.plist is a FIFO, not a regular file"),
              count("scene MainScreen") + count("scene Phase1"))
        << "once for each sky made";
    EXPECT_GE(count(".plist is a character device, not a regular file"), 1);
}

TEST_F(MissingThingsTest, UnwritableDataFolderGoesOnAndSaysSo) {
    // A folder cannot be made beneath a regular file, whatever the user's rights, so this fails
    // for root too, where a read-only folder would not. The temporary stream closes at the end of
    // the statement, before the run starts.
    std::ofstream(folder / "a-file") << "not a folder";
    ASSERT_EQ(run({"--headless", "--autoplay", "--seconds", "60", "--data-dir",
                   (folder / "a-file" / "data").string()}),
              0);
    EXPECT_TRUE(reached("MainScreen"));
    EXPECT_EQ(count("settings are kept for this run only"), 1);
}

TEST_F(MissingThingsTest, DamagedSettingsFileGivesDefaultsAndIsKeptAside) {
    fs::create_directories(folder / "data");
    // The JSON lacks its closing brace, so it breaks off in the middle of the object.
    std::ofstream(folder / "data" / "settings.json") << "{\"SpineResetData\": 10";
    ASSERT_EQ(run({"--headless", "--seconds", "5", "--data-dir", (folder / "data").string()}), 0);
    // Both files must be there after the run: the damaged one under its new name and a
    // settings.json in its old place.
    EXPECT_TRUE(fs::exists(folder / "data" / "settings.json.damaged"));
    EXPECT_TRUE(fs::exists(folder / "data" / "settings.json"));
    EXPECT_EQ(count("could not be read"), 1);
}

TEST_F(MissingThingsTest, NoDisplayExitsWithAMessage) {
    // The environment belongs to the whole process, so these changes outlast the test.
    // SDL_VIDEODRIVER is set to dummy at the end, and the checks before that are EXPECTs so that a
    // failure still reaches that line.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        ::unsetenv(name);
    testing::internal::CaptureStderr();
    // No --headless here, so the program has to look for a display.
    int code = run({"--data-dir", (folder / "data").string()});
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    EXPECT_NE(said.find("no display"), std::string::npos) << said;
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
}

TEST_F(MissingThingsTest, RunFilesThatCannotBeWrittenAreNamedOnceAndTheRunFails) {
    struct Case {
        const char* option;
        const char* said;
    };
    // /dev/full can be opened, but writes to it fail as on a full disk, so the error shows only
    // once data is written out.
    for (const Case& c : {Case{"--trace", "cannot write the trace /dev/full"},
                          Case{"--record", "cannot write the journal /dev/full"}}) {
        // Both cases share one fixture; without this, the first run's lines would count for the
        // second.
        lines.clear();
        EXPECT_EQ(run({"--headless", "--autoplay", "--seconds", "20", "--seed", "2", c.option, "/dev/full",
                       "--data-dir", (folder / "data").string()}),
                  1)
            << c.option;
        EXPECT_EQ(count(c.said), 1) << c.option;
        EXPECT_TRUE(reached("MainScreen")) << "the game went on";
    }
    lines.clear();
    EXPECT_EQ(run({"--headless", "--seconds", "5", "--seed", "2", "--screenshots", "/dev/full", "5",
                   "--data-dir", (folder / "data").string()}),
              1)
        << "a run whose screenshots could not be written fails";
    // At 60 frames a second the shot asked for at 5 s is frame 300, padded to six digits.
    // /dev/full is no folder, so no file can be made in it.
    EXPECT_EQ(count("could not write /dev/full/frame-000300.png"), 1);
}

// Exit code 2 marks a command line that was refused, apart from the 1 of a run that failed. The
// message is looked for on stderr, not in the captured log.
TEST_F(MissingThingsTest, CommandLinesThatCannotWorkAreRefusedWithAMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* said;
    };
    // The fixture has already made folder, so the first case names a folder that exists; 0 is the
    // boundary just outside the allowed seconds.
    const Case cases[] = {
        {{"--replay", folder.string()}, "is a folder, not a journal"},
        {{"--seconds", "0"}, "--seconds wants a number of seconds above 0"},
        {{"--replay", "/dev/zero"}, "is a character device, not a regular file"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--data-dir", (folder / "data").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // Each capture must be fetched before the next one starts, so both happen within the same
        // pass.
        testing::internal::CaptureStderr();
        int code = run(args);
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 2) << c.args[0];
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
}

TEST_F(MissingThingsTest, AnAssetFileThatIsNoFolderIsNamedSo) {
    std::ofstream(folder / "pack.zip") << "not a folder";
    ASSERT_EQ(run({"--headless", "--seconds", "3", "--assets", (folder / "pack.zip").string(), "--data-dir",
                   (folder / "data").string()}),
              0);
    // The path exists but is a file, so it must get its own message and not the one for a missing
    // folder.
    EXPECT_EQ(count("pack.zip is not a folder"), 1);
    EXPECT_EQ(count("does not exist"), 0);
}
