// The configuration files: the system's, then the user's, then the command line, each overriding the
// one before; a line that reads as no option is named and skipped, and the game starts.
#include "game/program/ConfigFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace game {
namespace {

// Runs the option parser over two scratch files that stand for the system's and the user's
// configuration. Each test writes the files, calls the fixture's parse with command line words,
// then checks the options returned and the warnings collected. The folder carries the process id,
// so test processes running side by side do not share files, and it is deleted with the fixture.
// The last test leaves the files alone and checks which paths the game would look at, by changing
// the environment and putting it back.
struct ConfigFileTest : ::testing::Test {
    fs::path folder = fs::temp_directory_path() / ("config-test-" + std::to_string(::getpid()));
    // These are built from the folder, so they must stay declared after it: members are
    // initialised in order of declaration.
    std::string system = (folder / "etc.conf").string(), user = (folder / "user.conf").string();
    ConfigFileTest() { fs::create_directories(folder); }
    ~ConfigFileTest() override { fs::remove_all(folder); }

    // Starts from fresh options on each call, so nothing carries over from an earlier parse.
    // Success is expected even when a file is bad, since trouble in a file goes to the warnings
    // and not to the error.
    ProgramOptions parse(std::vector<std::string> args, std::vector<std::string>& warnings) {
        args.insert(args.begin(), "lollyvale");
        std::vector<const char*> argv;
        // The pointers are taken after the program name is inserted, because the insertion may
        // move the strings; the list must not change again before the parser returns.
        for (const auto& a : args)
            argv.push_back(a.c_str());
        ProgramOptions o;
        std::string error;
        EXPECT_TRUE(parseWithConfiguration(static_cast<int>(argv.size()), argv.data(), {system, user}, o,
                                           error, warnings))
            << error;
        return o;
    }
};

TEST_F(ConfigFileTest, TheUserOverridesTheSystemAndTheCommandLineOverridesBoth) {
    std::ofstream(system) << "# a classroom\n"
                             "kiosk\n"
                             "mute = true\n"
                             "window = 600x800   # small\n"
                             "seed = 7\n";
    // The layout varies on purpose: leading blanks, no blanks around '=', a switch written as "=
    // true" and a bare one. The seed is left out so that the system's 7 has to survive.
    std::ofstream(user) << "  mute = false\n"
                           "window=900x1200\n"
                           "software-renderer = true\n"
                           "stretch\n";
    std::vector<std::string> warnings;
    ProgramOptions o = parse({}, warnings);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_TRUE(o.kiosk);
    // Neither file names fullscreen; it comes with kiosk.
    EXPECT_TRUE(o.fullscreen);
    EXPECT_FALSE(o.mute) << "the user's false turns the system's switch off";
    EXPECT_EQ(o.windowWidth, 900);
    EXPECT_EQ(o.windowHeight, 1200);
    EXPECT_TRUE(o.softwareRenderer);
    EXPECT_TRUE(o.stretch);
    EXPECT_EQ(o.seed, 7u);

    // The window has now gone from 600x800 to 900x1200 to 300x400, and the seed from 7 straight to
    // 9. Kiosk, which the command line does not mention, still comes from the system's file.
    o = parse({"--window", "300x400", "--seed", "9", "--mute"}, warnings);
    EXPECT_EQ(o.windowWidth, 300);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_TRUE(o.mute);
    EXPECT_TRUE(o.kiosk);

    // A headless run, and --help, see the command line alone.
    o = parse({"--headless"}, warnings);
    EXPECT_FALSE(o.kiosk);
    EXPECT_EQ(o.windowWidth, 0);
}

TEST_F(ConfigFileTest, ABadLineIsNamedWithItsLineAndSkipped) {
    std::ofstream(system) << "mute\n"
                             "volume = 11\n"   // 2: no such option
                             "window = big\n"  // 3: a bad value
                             "= 600x800\n"     // 4: no key
                             "seed\n"          // 5: a value is missing
                             "kiosk = maybe\n" // 6: a switch takes no value
                             "help\n"          // 7: only for the command line
                             "--fullscreen\n"  // 8: a key is written without dashes
                             "fullscreen = \n" // 9: nothing after '='
                             "\n"
                             "   # fine\n"
                             "window = 640x960\n"; // 12
    std::vector<std::string> warnings;
    ProgramOptions o = parse({}, warnings);
    EXPECT_TRUE(o.mute);
    EXPECT_FALSE(o.kiosk);
    EXPECT_FALSE(o.fullscreen);
    EXPECT_FALSE(o.help);
    EXPECT_EQ(o.windowWidth, 640);
    std::vector<std::string> lines;
    for (const std::string& w : warnings) {
        EXPECT_EQ(w.rfind(system + ":", 0), 0u) << w;
        // Cuts out the digits between the colon after the path and the next one: "<path>:3: ..."
        // gives "3".
        lines.push_back(w.substr(system.size() + 1, w.find(':', system.size() + 1) - system.size() - 1));
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_NE(warnings[1].find("600x800"), std::string::npos) << warnings[1];

    // Files that do not go with the command line leave it alone, and the game starts.
    std::ofstream(user) << "record = /tmp/x.journal\n";
    warnings.clear();
    // Recording and replaying exclude each other, so the user's file clashes with this command
    // line. Both files are then dropped, not just the clashing line: mute, valid in the system's
    // file, ends up off.
    o = parse({"--replay", "run.journal"}, warnings);
    EXPECT_EQ(o.replayPath, "run.journal");
    EXPECT_TRUE(o.recordPath.empty());
    EXPECT_FALSE(o.mute);
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings.back().find("command line alone"), std::string::npos) << warnings.back();
}

// A file that is no plain file, or larger than a configuration may be, is not read: one warning, and the
// game starts on the other files. A line's control bytes never reach the terminal, nor a huge value.
TEST_F(ConfigFileTest, FilesThatWouldHangOrFloodAreRefusedAndWarningsStayReadable) {
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* said;
    };
    // Reading the first would never end, and opening the second for reading would normally wait
    // for a writer. The third is an ordinary file whose one line holds 100 KB of digits, above the
    // 64 KB limit.
    const Case cases[] = {
        {"a link to an endless device", [&] { fs::create_symlink("/dev/zero", system); },
         "is a character device, not a regular file"},
        {"a FIFO no one writes to", [&] { ASSERT_EQ(::mkfifo(system.c_str(), 0600), 0); },
         "is a FIFO, not a regular file"},
        {"far beyond any configuration",
         [&] { std::ofstream(system) << "window = " << std::string(100 * 1024, '9') << "\n"; },
         "is larger than a configuration file may be (64 KB)"},
    };
    std::ofstream(user) << "mute\n";
    for (const Case& c : cases) {
        // Has to come before the next case is made: mkfifo fails on a path that exists, and
        // writing the large file over a leftover FIFO would block. Removing the link leaves the
        // device alone.
        fs::remove(system);
        c.make();
        std::vector<std::string> warnings;
        ProgramOptions o = parse({}, warnings);
        EXPECT_TRUE(o.mute) << c.what << ": the other file still counts";
        ASSERT_EQ(warnings.size(), 1u) << c.what;
        EXPECT_NE(warnings[0].find(c.said), std::string::npos) << warnings[0];
    }

    fs::remove(system);
    // The key is unknown, so the warning has to quote it: the escape byte and the bell must come
    // out as the visible text \x1b and \x07, and the 5000 characters of the value must not all be
    // repeated.
    std::ofstream(system) << "\x1b[31mvolume\x07 = " << std::string(5000, 'x') << "\n";
    std::vector<std::string> warnings;
    parse({}, warnings);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].find('\x1b'), std::string::npos) << "no raw escape byte";
    EXPECT_NE(warnings[0].find("\\x1b[31mvolume\\x07"), std::string::npos) << warnings[0];
    EXPECT_LT(warnings[0].size(), 600u) << "a long line is cut short";
}

// Guided play and tap-to-move are switches of their own, each on the command line and in the files.
TEST_F(ConfigFileTest, GuidedPlayAndTapToMoveAreSwitchesOfTheirOwn) {
    // In the fifth row the user's false cancels tap-to-move but leaves the system's guided on. In
    // the last, --headless shuts the files out, so guided stays off while tap-to-move, given on
    // the command line, counts.
    const struct {
        const char *systemFile, *userFile;
        std::vector<std::string> args;
        bool guided, tapToMove;
    } cases[] = {
        {"", "", {}, false, false},
        {"", "", {"--tap-to-move"}, false, true},
        {"", "", {"--guided"}, true, false},
        {"tap-to-move\n", "", {}, false, true},
        {"tap-to-move = true\nguided\n", "tap-to-move = false\n", {}, true, false},
        {"guided = true\n", "", {"--tap-to-move"}, true, true},
        {"guided\n", "", {"--headless", "--tap-to-move"}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.systemFile) + " | " + c.userFile);
        // Opening for writing empties the file first, so no line of the previous row remains.
        std::ofstream(system) << c.systemFile;
        std::ofstream(user) << c.userFile;
        std::vector<std::string> warnings;
        ProgramOptions o = parse(c.args, warnings);
        EXPECT_TRUE(warnings.empty()) << warnings.front();
        EXPECT_EQ(o.guided, c.guided);
        EXPECT_EQ(o.tapToMove, c.tapToMove);
    }
}

TEST_F(ConfigFileTest, TheUsersFileFollowsXdgConfigHome) {
    // Copied into strings because the pointer getenv returns may not stay valid once setenv
    // changes the variable.
    std::string savedConfig = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", "/home/ann", 1);
    ::setenv("XDG_CONFIG_HOME", "/srv/conf", 1);
    // The order matters: the system's file comes first and the user's last, so that the later one
    // overrides.
    EXPECT_EQ(configurationFiles(), (std::vector<std::string>{"/etc/lollyvale/lollyvale.conf",
                                                              "/srv/conf/lollyvale/lollyvale.conf"}));
    ::setenv("XDG_CONFIG_HOME", "relative/not/allowed", 1);
    // A relative path is ignored, and the folder under HOME is used just as when the variable is
    // unset.
    EXPECT_EQ(configurationFiles().back(), "/home/ann/.config/lollyvale/lollyvale.conf");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(configurationFiles().back(), "/home/ann/.config/lollyvale/lollyvale.conf");
    savedConfig.empty() ? ::unsetenv("XDG_CONFIG_HOME") : ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    ::setenv("HOME", savedHome.c_str(), 1);
}

} // namespace
} // namespace game
