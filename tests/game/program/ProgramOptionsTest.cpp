// The command line: what each kind of value accepts and what it sets, and the message that names a bad
// argument.
#include "game/program/ProgramOptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace game {
namespace {

// Runs the command line parser alone, with no configuration files, on tables of arguments. The
// helper puts the program name in front and hands the parser pointers into its own copy of the
// words, passing its result and error text straight back. One test pairs accepted arguments with a
// check on the options they set, the other pairs refused ones with the exact message expected.
bool parse(std::vector<std::string> args, ProgramOptions& o, std::string& error) {
    args.insert(args.begin(), "lollyvale");
    std::vector<const char*> argv;
    for (const auto& a : args)
        argv.push_back(a.c_str());
    return parseProgramOptions(static_cast<int>(argv.size()), argv.data(), o, error);
}

TEST(ProgramOptionsTest, EachKindOfValueSetsItsFields) {
    struct Case {
        std::vector<std::string> args;
        std::function<bool(const ProgramOptions&)> holds;
    };
    // The seed 9007199254740991 is 2^53 - 1, the largest accepted here; the next number up is
    // among the refused ones below. The last row shows that an option takes the following word as
    // its value even when it looks like an option: --mute becomes the folder's name and the sound
    // stays on.
    const std::vector<Case> cases = {
        {{}, [](const ProgramOptions& o) { return !o.help && !o.kiosk && o.autoplayMistakes && !o.hasSeed; }},
        {{"-h"}, [](const ProgramOptions& o) { return o.help; }},
        {{"--kiosk"}, [](const ProgramOptions& o) { return o.kiosk && o.fullscreen; }},
        {{"--no-mistakes", "--letterbox"}, [](const ProgramOptions& o) { return !o.autoplayMistakes; }},
        {{"--window", "600x800"},
         [](const ProgramOptions& o) { return o.windowWidth == 600 && o.windowHeight == 800; }},
        {{"--seed", "9007199254740991"},
         [](const ProgramOptions& o) { return o.hasSeed && o.seed == 9007199254740991ull; }},
        {{"--seconds", "2.5"}, [](const ProgramOptions& o) { return o.seconds == 2.5; }},
        {{"--headless", "--monkey", "7"},
         [](const ProgramOptions& o) { return o.hasMonkey && o.monkeySeed == 7; }},
        {{"--headless", "--screenshots", "shots", "0.5", "--trace", "t"},
         [](const ProgramOptions& o) {
             // --screenshots takes two words, a folder and an interval. The trace path after them
             // shows that no more and no fewer were consumed.
             return o.screenshotDir == "shots" && o.screenshotEvery == 0.5 && o.tracePath == "t";
         }},
        {{"--assets", "--mute"}, [](const ProgramOptions& o) { return o.assetDir == "--mute" && !o.mute; }},
    };
    for (const Case& c : cases) {
        // New for each row, so a field set by one row cannot make a later one pass.
        ProgramOptions o;
        std::string error;
        ASSERT_TRUE(parse(c.args, o, error)) << ::testing::PrintToString(c.args) << ": " << error;
        EXPECT_TRUE(c.holds(o)) << ::testing::PrintToString(c.args);
    }
}

TEST(ProgramOptionsTest, ABadArgumentIsNamed) {
    // Several rows sit just past a limit: a width of 99, a seed of 2^53, zero seconds. "nan" needs
    // its own row because it parses as a floating-point number, and no comparison with it holds.
    // In the last three rows each value is fine by itself and the combination is refused, because
    // two options exclude each other or --headless is absent.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--jump"}, "unknown option '--jump' (see --help)"},
        {{"kiosk"}, "unknown option 'kiosk' (see --help)"},
        {{"--window"}, "--window needs a value"},
        {{"--headless", "--screenshots", "shots"}, "--screenshots needs a value"},
        {{"--window", "600"}, "--window wants a size like 600x800, not '600'"},
        {{"--window", "99x800"}, "--window wants a size like 600x800, not '99x800'"},
        {{"--seed", "1.5"}, "--seed wants a whole number, not '1.5'"},
        {{"--seed", "9007199254740992"}, "--seed wants a whole number, not '9007199254740992'"},
        {{"--headless", "--monkey", "-1"}, "--monkey wants a whole number, not '-1'"},
        {{"--seconds", "0"}, "--seconds wants a number of seconds above 0, not '0'"},
        {{"--seconds", "nan"}, "--seconds wants a number of seconds above 0, not 'nan'"},
        {{"--headless", "--screenshots", "shots", "0.001"},
         "--screenshots wants a folder and a number of seconds, not '0.001'"},
        {{"--record", "a", "--replay", "b"}, "--record and --replay cannot be used together"},
        {{"--monkey", "3"}, "--monkey works with --headless"},
        {{"--screenshots", "shots", "1"}, "--screenshots works with --headless"},
    };
    for (const auto& [args, message] : cases) {
        ProgramOptions o;
        o.mute = true; // a failed parse leaves what it was given alone
        std::string error;
        EXPECT_FALSE(parse(args, o, error)) << ::testing::PrintToString(args);
        // Compared whole, so a change in a message's wording has to be made here too.
        EXPECT_EQ(error, message);
        EXPECT_TRUE(o.mute);
    }
}

} // namespace
} // namespace game
