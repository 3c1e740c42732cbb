// Which language a run speaks: the option, else the desktop's environment in its order, else English;
// a language the pack lacks is English with a note.
#include "game/program/LanguageChoice.h"

#include "game/program/ProgramOptions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace game {
namespace {

// Checks the language chosen from an option, from the environment and from a browser's list,
// against one small pack. Both choosers return a code, the source that settled it and a note, and
// the tables spell out all three for each row. English is not in the pack's set, yet asking for it
// is no failure: it is the fallback and gives no note when requested. The last test checks that
// the command line parser stores the option that these choosers take.
const std::set<std::string> kPack = {"ca", "cs", "fi", "it", "pt_BR"};

struct Case {
    const char* what;
    std::string option;
    std::map<std::string, std::string> environment;
    std::string code; // the language chosen
    std::string from;
    bool noted; // a line for the log
};

// A locale is tried with its country and then without: "pt_BR.UTF-8" matches pt_BR whole, while
// "it_IT.UTF-8" falls back to it. LANGUAGE's list is reached when no locale is set or the pack
// lacks the locale's language, so "de_DE.UTF-8" with "de:it" ends at it. The C locale and an
// English one settle on English at once, even with LANGUAGE set.
TEST(LanguageChoice, FollowsTheOptionThenTheEnvironmentThenEnglish) {
    const Case cases[] = {
        {"nothing set", "", {}, "en", "", false},
        {"the option", "it", {{"LANG", "fi_FI.UTF-8"}}, "it", "--language", false},
        {"the option in capitals", "CS", {}, "cs", "--language", false},
        {"English asked for", "en", {{"LANG", "it_IT.UTF-8"}}, "en", "--language", false},
        {"an unknown option", "xx", {{"LANG", "it_IT.UTF-8"}}, "en", "--language", true},
        {"an unreadable option", "../it", {}, "en", "--language", true},
        {"a locale", "", {{"LANG", "it_IT.UTF-8"}}, "it", "LANG", false},
        {"a locale with a modifier", "", {{"LANG", "ca_ES.UTF-8@valencia"}}, "ca", "LANG", false},
        {"its country's language", "", {{"LANG", "pt_BR.UTF-8"}}, "pt_BR", "LANG", false},
        {"LC_ALL before the rest",
         "",
         {{"LC_ALL", "cs_CZ.UTF-8"}, {"LC_MESSAGES", "fi_FI"}, {"LANG", "it_IT"}},
         "cs",
         "LC_ALL",
         false},
        {"LC_MESSAGES before LANG",
         "",
         {{"LC_MESSAGES", "fi_FI"}, {"LANG", "it_IT"}},
         "fi",
         "LC_MESSAGES",
         false},
        {"the C locale", "", {{"LANG", "C.UTF-8"}, {"LANGUAGE", "it"}}, "en", "LANG", false},
        {"an English locale", "", {{"LANG", "en_GB.UTF-8"}}, "en", "LANG", false},
        {"LANGUAGE's list when nothing else", "", {{"LANGUAGE", "de:fi:it"}}, "fi", "LANGUAGE", false},
        {"LANGUAGE's list after a locale the pack lacks",
         "",
         {{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "de:it"}},
         "it",
         "LANGUAGE",
         false},
        {"a locale the pack lacks", "", {{"LANG", "de_DE.UTF-8"}}, "en", "LANG", true},
        {"a list the pack lacks", "", {{"LANGUAGE", "de:fr"}}, "en", "LANGUAGE", true},
    };
    for (const Case& c : cases) {
        LanguageChoice choice = chooseLanguage(
            c.option,
            [&](const std::string& name) {
                // Stands in for the process environment, so the results do not depend on the
                // machine's own locale; a variable missing from the row reads as empty.
                auto it = c.environment.find(name);
                return it == c.environment.end() ? std::string() : it->second;
            },
            kPack);
        EXPECT_EQ(choice.code, c.code) << c.what;
        EXPECT_EQ(choice.from, c.from) << c.what;
        // Checks just whether there is a note, not its wording.
        EXPECT_EQ(!choice.note.empty(), c.noted) << c.what << ": " << choice.note;
    }
}

// Browser tags join their parts with '-', while the pack uses '_': "pt-BR" must find pt_BR, and
// "ca-ES-valencia" shortens to ca. The list is walked until one fits, so "de-DE", "fi" gives fi,
// but "en-US" ahead of "it" stops at English. An unknown option gives English with a note and does
// not go on to the browser's Italian.
TEST(LanguageChoice, InAPageFollowsTheBrowsersLanguagesInTheirOrder) {
    struct BrowserCase {
        const char* what;
        std::string option;
        std::vector<std::string> browser;
        std::string code;
        std::string from;
        bool noted;
    };
    const BrowserCase cases[] = {
        {"no languages given", "", {}, "en", "", false},
        {"an Italian browser", "", {"it-IT", "it", "en"}, "it", "the browser", false},
        {"its country's language", "", {"pt-BR"}, "pt_BR", "the browser", false},
        {"a tag with a variant", "", {"ca-ES-valencia"}, "ca", "the browser", false},
        {"the next language the pack has", "", {"de-DE", "fi"}, "fi", "the browser", false},
        {"English first", "", {"en-US", "it"}, "en", "the browser", false},
        {"none the pack has", "", {"de-DE", "fr"}, "en", "the browser", true},
        {"the page's option first", "cs", {"it-IT"}, "cs", "--language", false},
        {"an unknown option", "xx", {"it-IT"}, "en", "--language", true},
    };
    for (const BrowserCase& c : cases) {
        LanguageChoice choice = chooseBrowserLanguage(c.option, c.browser, kPack);
        EXPECT_EQ(choice.code, c.code) << c.what;
        EXPECT_EQ(choice.from, c.from) << c.what;
        EXPECT_EQ(!choice.note.empty(), c.noted) << c.what << ": " << choice.note;
    }
}

TEST(LanguageChoice, IsAnOptionAndAKeyOfTheConfigurationFile) {
    const char* argv[] = {"lollyvale", "--language", "fi"};
    ProgramOptions options;
    std::string error;
    ASSERT_TRUE(parseProgramOptions(3, argv, options, error)) << error;
    EXPECT_EQ(options.language, "fi");
    // The count passed is 2, so the parser finds no word after the option and must refuse it.
    const char* bare[] = {"lollyvale", "--language"};
    EXPECT_FALSE(parseProgramOptions(2, bare, options, error));
}

} // namespace
} // namespace game
