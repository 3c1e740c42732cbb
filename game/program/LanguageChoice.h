#pragma once
// LanguageChoice: which language a run speaks and shows.
//
// The command line's --language (or the configuration file's `language` key) decides; else the
// environment, as the desktop sets it: the first of LC_ALL, LC_MESSAGES and LANG that is set, and where
// the pack lacks its language, the first language of LANGUAGE's list that the pack has; else English.
// A locale such as "it_IT.UTF-8" names the language "it_IT", which is the pack's "it_IT" if it has one,
// else its "it". "C" and "POSIX" are English. A language the pack has no files for is English, with a
// note saying so; so is an unreadable code.
//
// Headless runs (tests, replays, screenshots) look at --language alone, so that they speak the same
// on every machine.
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace game {

struct LanguageChoice {
    std::string code = "en"; // "en", or one of the pack's languages
    std::string from;        // where it came from: "--language", "LANG", …, or "" for the default
    std::string note;        // a line for the log when the asked language could not be had; else ""
};

// Reads an environment variable ("" when unset).
using Environment = std::function<std::string(const std::string& name)>;

LanguageChoice chooseLanguage(const std::string& option, const Environment& environment,
                              const std::set<std::string>& packLanguages);

// The same choice in a web page: the option (the page's "?language="), else the browser's languages
// in the order of its preferences (e.g. {"de-DE", "it"}), the first as the desktop's LANG and the
// whole list as its LANGUAGE, so that a child whose browser prefers a language the pack lacks gets the
// next one it has. `from` is then "the browser".
LanguageChoice chooseBrowserLanguage(const std::string& option,
                                     const std::vector<std::string>& browserLanguages,
                                     const std::set<std::string>& packLanguages);

// The languages an asset pack has: its language folders ("sounds/it") and its text catalogues
// ("locale/it.mo").
std::set<std::string> languagesOfPack(const std::string& packDir);

// The process's own environment.
std::string processEnvironment(const std::string& name);

} // namespace game
