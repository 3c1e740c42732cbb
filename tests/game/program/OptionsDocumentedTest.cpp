// Every option of the table is listed once by --help, in the README's table of options, in the man
// page and (when a configuration file may hold it) in the sample configuration, and none of them lists
// an option that is not there.
#include "game/program/ConfigFile.h"
#include "game/program/OptionDocs.h"
#include "game/program/OptionTable.h"
#include "game/program/ProgramOptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace game {
namespace {

std::string readSource(const std::string& relative) {
    std::ifstream in(std::string(LV_SOURCE_DIR) + "/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_FALSE(text.str().empty()) << relative;
    return text.str();
}

// How often each "--option" stands in `text`, where `linePattern` picks the lines that list options.
std::map<std::string, int> optionsIn(const std::string& text, const std::regex& linePattern) {
    std::map<std::string, int> found;
    std::istringstream lines(text);
    const std::regex option("--[a-z][a-z-]*");
    for (std::string line; std::getline(lines, line);) {
        std::smatch listed;
        if (!std::regex_search(line, listed, linePattern))
            continue;
        std::string head = listed.str(0);
        for (auto it = std::sregex_iterator(head.begin(), head.end(), option); it != std::sregex_iterator();
             ++it)
            ++found[it->str()];
    }
    return found;
}

std::set<std::string> keysOf(const std::map<std::string, int>& counted) {
    std::set<std::string> keys;
    for (const auto& [key, count] : counted) {
        keys.insert(key);
        EXPECT_EQ(count, 1) << key << " is listed " << count << " times";
    }
    return keys;
}

std::set<std::string> namesInTable(bool configurable) {
    std::set<std::string> names;
    for (const OptionRow& row : programOptionTable())
        if (!configurable || row.reach == OptionReach::Anywhere)
            names.insert(std::string("--") + row.name);
    return names;
}

TEST(OptionsDocumentedTest, HelpReadmeAndManPageListTheOptionsOfTheTable) {
    std::set<std::string> table = namesInTable(false);
    ASSERT_TRUE(table.count("--kiosk"));

    // --help: the option at the start of each line (after its indent).
    std::set<std::string> help = keysOf(optionsIn(programUsage(), std::regex("^  --[a-z-]+")));
    // The README: the first cell of each row of the table of options.
    std::string readme = readSource("README.md");
    std::string readmeTable = readme.substr(readme.find("| option | what it does |"));
    readmeTable = readmeTable.substr(0, readmeTable.find("\n\n"));
    std::set<std::string> readmeOptions = keysOf(optionsIn(readmeTable, std::regex(R"(^\| `[^|]*\|)")));
    // The man page made from its template: its OPTIONS section, a line naming each option after a .TP
    // ("\-\-" in troff).
    std::string man = manPageFrom(readSource("data/lollyvale.6.in"));
    EXPECT_EQ(man.find("@OPTIONS@"), std::string::npos);
    man = std::regex_replace(man, std::regex(R"(\\-)"), "-");
    man = man.substr(man.find(".SH OPTIONS"));
    man = man.substr(0, man.find(".SH ", 1));
    std::set<std::string> manOptions = keysOf(optionsIn(man, std::regex(R"(^\.BI? --[a-z-]+)")));

    EXPECT_EQ(help, table) << "--help and the table of options";
    EXPECT_EQ(readmeOptions, table) << "README.md's table and the table of options";
    EXPECT_EQ(manOptions, table) << "the man page and the table of options";
}

// The sample configuration reads as no option at all; with its lines taken out of their comments, its
// switches read without a warning, and its keys are the ones a configuration file may hold.
TEST(OptionsDocumentedTest, TheSampleConfigurationHasEveryKeyCommentedOut) {
    std::string sample = sampleConfiguration();
    std::string path = testing::TempDir() + "/sample-lollyvale.conf";
    auto wordsOf = [&path](const std::string& text, std::vector<std::string>& warnings) {
        std::ofstream(path) << text;
        return optionsFromFiles({path}, warnings);
    };
    std::vector<std::string> warnings;
    EXPECT_TRUE(wordsOf(sample, warnings).empty());
    EXPECT_TRUE(warnings.empty());

    std::map<std::string, int> keys;
    std::string switches;
    std::istringstream lines(sample);
    const std::regex entry(R"(^#([a-z-]+) = (.*)$)");
    for (std::string line; std::getline(lines, line);) {
        std::smatch found;
        if (!std::regex_match(line, found, entry))
            continue;
        ++keys["--" + found.str(1)];
        if (found.str(2) == "true")
            switches += line.substr(1) + "\n";
    }
    EXPECT_EQ(keysOf(keys), namesInTable(true));
    EXPECT_FALSE(wordsOf(switches, warnings).empty());
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    std::remove(path.c_str());
}

} // namespace
} // namespace game
