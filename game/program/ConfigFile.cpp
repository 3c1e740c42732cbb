/*
 * Turns configuration files into command-line words, so that one parser judges both. The list of
 * paths is read in order; each line is checked by itself with the option parser and kept under its
 * key, so that a later file's line replaces an earlier one's. The words that remain are then put
 * between the program's name and the real arguments, and the whole is parsed once more. Trouble in
 * a file ends as a warning, never as a failed start.
 */
#include "game/program/ConfigFile.h"

#include "engine/core/FileRead.h"
#include "game/program/OptionTable.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

namespace game {

namespace {

std::string trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A line of the file as it may be shown on a terminal: control bytes written as \xNN, and cut short.
std::string printable(const std::string& text) {
    constexpr size_t kLongest = 120;
    std::string shown;
    // Read as unsigned, so that the bytes of UTF-8 letters (0x80 and up) do not count as below
    // 0x20 and pass unchanged. An escape byte, 0x1B, becomes the four characters \x1b. The limit
    // counts bytes of the input, not of what is shown.
    for (unsigned char c : text.substr(0, kLongest)) {
        if (c < 0x20 || c == 0x7F) {
            static const char kHex[] = "0123456789abcdef";
            shown += std::string("\\x") + kHex[c >> 4] + kHex[c & 15];
        } else {
            shown += static_cast<char>(c);
        }
    }
    return text.size() > kLongest ? shown + "..." : shown;
}

// Whether `words` read as options on their own; the reason when they do not.
bool readsAsOptions(const std::vector<std::string>& words, std::string& error) {
    std::vector<const char*> argv{"lollyvale"};
    for (const std::string& w : words)
        argv.push_back(w.c_str());
    ProgramOptions ignored;
    return parseProgramOptions(static_cast<int>(argv.size()), argv.data(), ignored, error);
}

} // namespace

std::vector<std::string> configurationFiles() {
    std::vector<std::string> files{"/etc/lollyvale/lollyvale.conf"};
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // Only an absolute XDG_CONFIG_HOME counts; a relative or empty one is passed over for HOME.
    // With neither, the system's file is the only one.
    if (config && *config == '/')
        files.push_back(std::string(config) + "/lollyvale/lollyvale.conf");
    else if (home && *home)
        files.push_back(std::string(home) + "/.config/lollyvale/lollyvale.conf");
    return files;
}

std::vector<std::string> optionsFromFiles(const std::vector<std::string>& files,
                                          std::vector<std::string>& warnings) {
    std::map<std::string, std::vector<std::string>> chosen; // key: its words; a later file's replace them
    for (const std::string& file : files) {
        std::string text, unread;
        bool missing = false;
        if (!eng::readOutsideFile(file, eng::FileKind::Configuration, text, unread, &missing)) {
            if (!missing)
                warnings.push_back(printable(unread));
            continue;
        }
        std::istringstream in(text);
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            std::string where = printable(file) + ":" + std::to_string(number) + ": ";
            // The comment is cut before anything else is read, so a value can never hold a '#'.
            // The trimming also takes the \r that getline leaves on lines from Windows.
            line = trimmed(line.substr(0, line.find('#')));
            if (line.empty())
                continue;
            size_t equals = line.find('=');
            std::string key = trimmed(line.substr(0, equals));
            std::string value =
                equals == std::string::npos ? std::string() : trimmed(line.substr(equals + 1));
            if (key.empty() || key[0] == '-' || key.find_first_of(" \t") != std::string::npos) {
                warnings.push_back(where + "'" + printable(line) + "' is not a 'key = value' line; skipped");
                continue;
            }
            if (equals != std::string::npos && value.empty()) {
                warnings.push_back(where + printable(key) + " has no value after '='; skipped");
                continue;
            }
            // Null for an unknown key, which is not refused here: readsAsOptions below finds it
            // and words the warning.
            const OptionRow* row = findOption("--" + key);
            if (row && row->reach == OptionReach::CommandLineOnly) {
                warnings.push_back(where + printable(key) + " belongs on the command line; skipped");
                continue;
            }
            std::vector<std::string> words{"--" + key};
            bool off = false;
            // Only for an option without a value are true and false a switch's state; `language =
            // true` keeps "true" as its value.
            if ((value == "true" || value == "false") && row && row->value == OptionValue::None)
                off = value == "false";
            else if (!value.empty())
                words.push_back(value);
            std::string error;
            if (!readsAsOptions(words, error)) {
                warnings.push_back(where + printable(error) + "; skipped");
                continue;
            }
            if (off)
                chosen.erase(key);
            else
                chosen[key] = words;
        }
    }
    std::vector<std::string> words;
    for (const auto& [key, its] : chosen)
        words.insert(words.end(), its.begin(), its.end());
    return words;
}

bool parseWithConfiguration(int argc, const char* const* argv, const std::vector<std::string>& files,
                            ProgramOptions& out, std::string& error, std::vector<std::string>& warnings) {
    // Parsed alone first, so that its own errors are told apart from the files' and `out` already
    // holds the answer to fall back on.
    if (!parseProgramOptions(argc, argv, out, error))
        return false;
    if (out.headless || out.help || out.version)
        return true;
    std::vector<std::string> words = optionsFromFiles(files, warnings);
    if (words.empty())
        return true;
    std::vector<const char*> all{argc > 0 ? argv[0] : "lollyvale"};
    for (const std::string& w : words)
        all.push_back(w.c_str());
    // The files' words come first and the command line's after them: `seed = 7` with --seed 9
    // gives "--seed 7 --seed 9", and the later one is set last. The min keeps the range valid when
    // argc is 0.
    all.insert(all.end(), argv + std::min(argc, 1), argv + argc);
    ProgramOptions merged;
    std::string mergeError;
    if (!parseProgramOptions(static_cast<int>(all.size()), all.data(), merged, mergeError)) {
        warnings.push_back("the configuration files do not go with the command line (" +
                           printable(mergeError) + "); the command line alone holds");
        return true;
    }
    out = merged;
    return true;
}

} // namespace game
