// Every option the command line reads is listed once by --help, in the README's table of options and
// in the man page, and none of them lists an option that is not there.
#include "game/program/ProgramOptions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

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

TEST(OptionsDocumentedTest, HelpReadmeAndManPageListTheOptionsTheCommandLineReads) {
    // What the parser compares its arguments with.
    std::set<std::string> read;
    std::string parser = readSource("game/program/ProgramOptions.cpp");
    const std::regex compared(R"(a == "(--[a-z-]+)\")");
    for (auto it = std::sregex_iterator(parser.begin(), parser.end(), compared); it != std::sregex_iterator();
         ++it)
        read.insert((*it)[1]);
    ASSERT_TRUE(read.count("--kiosk"));

    // --help: the option at the start of each line (after its indent).
    std::set<std::string> help = keysOf(optionsIn(programUsage(), std::regex("^  --[a-z-]+")));
    // The README: the first cell of each row of the table of options.
    std::string readme = readSource("README.md");
    std::string table = readme.substr(readme.find("| option | what it does |"));
    table = table.substr(0, table.find("\n\n"));
    std::set<std::string> readmeOptions = keysOf(optionsIn(table, std::regex(R"(^\| `[^|]*\|)")));
    // The man page: its OPTIONS section, a line naming each option after a .TP ("\-\-" in troff).
    std::string man = std::regex_replace(readSource("data/lollyvale.6"), std::regex(R"(\\-)"), "-");
    man = man.substr(man.find(".SH OPTIONS"));
    man = man.substr(0, man.find(".SH ", 1));
    std::set<std::string> manOptions = keysOf(optionsIn(man, std::regex(R"(^\.BI? --[a-z-]+)")));

    EXPECT_EQ(help, read) << "--help and the options the command line reads";
    EXPECT_EQ(readmeOptions, read) << "README.md's table and the options the command line reads";
    EXPECT_EQ(manOptions, read) << "data/lollyvale.6 and the options the command line reads";
}

} // namespace
} // namespace game
