/*
 * Settles one language code for a run from an option, the environment or a browser's list. Each
 * candidate is brought to the form "it_IT" and looked up among the pack's languages, first with
 * its country and then without. The browser's choice goes through the same steps as the desktop's:
 * its tags are handed over as if they were LANG and LANGUAGE. When nothing asked for can be had,
 * the answer is English with a note.
 */
#include "game/program/LanguageChoice.h"

#include "engine/core/Assets.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace game {

namespace {

namespace fs = std::filesystem;

// "it_it.utf-8@euro" → "it_IT"; "" when it does not read as a language.
std::string languageOfLocale(std::string locale) {
    locale = locale.substr(0, locale.find_first_of(".@"));
    size_t bar = locale.find_first_of("_-");
    // Either separator is taken, so "it-it" also gives "it_IT". An empty country, as in "it_",
    // leaves the plain "it".
    std::string language = locale.substr(0, bar),
                country = bar == std::string::npos ? "" : locale.substr(bar + 1);
    for (char& c : language)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : country)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string code = country.empty() ? language : language + "_" + country;
    return eng::Assets::isLanguageCode(code) ? code : "";
}

bool isEnglishLocale(const std::string& locale) {
    return locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0;
}

// The pack's language for a locale, or "" when it has none: its own country's, else the plain one.
std::string packLanguageFor(const std::string& locale, const std::set<std::string>& pack) {
    if (isEnglishLocale(locale))
        return "en";
    std::string code = languageOfLocale(locale);
    if (code.empty())
        return "";
    // English is answered before the lookup, since languagesOfPack leaves "en" out of its set.
    // "en_GB" is plain "en" too.
    if (code == "en" || code.rfind("en_", 0) == 0)
        return "en";
    if (pack.count(code))
        return code;
    // With only "it" in the pack, "it_CH" is not found above and "it" is found here.
    std::string plain = code.substr(0, code.find('_'));
    return pack.count(plain) ? plain : "";
}

// A browser's tag as a locale: its language and its region ("ca-ES-valencia" → "ca_ES", "zh-Hant" → "zh").
std::string localeOfBrowserTag(const std::string& tag) {
    std::istringstream subtags(tag);
    std::string language, second;
    std::getline(subtags, language, '-');
    std::getline(subtags, second, '-');
    // Only a second part of two characters counts as the region, so "zh-Hant-TW" gives "zh": the
    // region after the script is not looked for.
    return second.size() == 2 ? language + "_" + second : language;
}

std::string available(const std::set<std::string>& pack) {
    std::ostringstream list;
    list << "en";
    for (const std::string& code : pack)
        list << ' ' << code;
    return list.str();
}

} // namespace

LanguageChoice chooseLanguage(const std::string& option, const Environment& environment,
                              const std::set<std::string>& packLanguages) {
    LanguageChoice choice;
    auto unknown = [&](const std::string& asked, const std::string& from) {
        choice.code = "en";
        choice.from = from;
        choice.note = "the language '" + asked + "' (" + from + ") is not one of the pack's (" +
                      available(packLanguages) + "); the game speaks English";
        return choice;
    };
    if (!option.empty()) {
        std::string code = packLanguageFor(option, packLanguages);
        if (code.empty())
            return unknown(option, "--language");
        choice.code = code;
        choice.from = "--language";
        return choice;
    }
    // The first of these that is set names the locale; one the pack has no language for leaves the
    // choice to LANGUAGE's list.
    std::string asked, askedBy;
    // The loop stops at the first variable that is set, whether the pack has its language or not.
    // With LC_ALL=de_DE, LANG=it_IT and a pack of "it" alone, LANG is not looked at;
    // LANGUAGE=fr:it then gives "it".
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string locale = environment(name);
        if (locale.empty())
            continue;
        std::string code = packLanguageFor(locale, packLanguages);
        if (!code.empty()) {
            choice.code = code;
            choice.from = name;
            return choice;
        }
        asked = locale;
        askedBy = name;
        break;
    }
    std::string list = environment("LANGUAGE");
    std::istringstream entries(list);
    // Empty entries, as in "it::fi", are passed over; they do not mean English.
    for (std::string locale; std::getline(entries, locale, ':');) {
        std::string code = locale.empty() ? "" : packLanguageFor(locale, packLanguages);
        if (!code.empty()) {
            choice.code = code;
            choice.from = "LANGUAGE";
            return choice;
        }
    }
    // When both fail, the note names the locale rather than the list. With nothing set at all, the
    // default "en" is returned without a note.
    if (!asked.empty())
        return unknown(asked, askedBy);
    if (!list.empty())
        return unknown(list, "LANGUAGE");
    return choice;
}

LanguageChoice chooseBrowserLanguage(const std::string& option,
                                     const std::vector<std::string>& browserLanguages,
                                     const std::set<std::string>& packLanguages) {
    std::string first, list, tags;
    // For {"de-DE", "it"} this gives first "de_DE", list "de_DE:it" and, for the note, tags
    // "de-DE, it".
    for (const std::string& tag : browserLanguages) {
        tags += (tags.empty() ? "" : ", ") + tag;
        std::string locale = localeOfBrowserTag(tag);
        if (first.empty())
            first = locale;
        list += (list.empty() ? "" : ":") + locale;
    }
    LanguageChoice choice = chooseLanguage(
        option,
        [&](const std::string& name) {
            if (name == "LANG")
                return first;
            return name == "LANGUAGE" ? list : std::string();
        },
        packLanguages);
    if (choice.from == "LANG" || choice.from == "LANGUAGE") {
        choice.from = "the browser";
        if (!choice.note.empty())
            choice.note = "none of the browser's languages (" + tags + ") is one of the pack's (" +
                          available(packLanguages) + "); the game speaks English";
    }
    return choice;
}

std::set<std::string> languagesOfPack(const std::string& packDir) {
    std::set<std::string> found;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty range instead of an
    // exception, so a missing pack yields an empty set.
    for (const auto& folder : fs::directory_iterator(packDir, ec)) {
        std::error_code inner;
        if (!folder.is_directory(inner))
            continue;
        for (const auto& entry : fs::directory_iterator(folder.path(), inner)) {
            std::string name = entry.path().filename().string();
            if (folder.path().filename() == "locale" && entry.path().extension() == ".mo")
                name = entry.path().stem().string();
            else if (!entry.is_directory(inner))
                continue;
            if (eng::Assets::isLanguageCode(name))
                found.insert(name);
        }
    }
    // available() writes "en" itself, so keeping it here would list it twice.
    found.erase("en");
    return found;
}

std::string processEnvironment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value ? value : "";
}

} // namespace game
