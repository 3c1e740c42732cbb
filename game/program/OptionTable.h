#pragma once
// OptionTable: every option of the program, once. The parser, --help, the man page's list of options,
// the configuration file's keys and the sample configuration file are all made from this table.
//
// Adding an option is one row in OptionTable.cpp plus the field of ProgramOptions it sets: its long
// name (which is also its key in a configuration file), the kind of value it takes, where it may be
// given, the line --help shows, the paragraph the man page and the sample configuration show, and a
// function that sets the field from the value the parser has already read and checked. A value of a
// new kind (a language code is plain text) needs a kind below and its reading in ProgramOptions.cpp.
#include "game/program/ProgramOptions.h"

#include <string>
#include <vector>

namespace game {

// The value that follows an option on the command line.
enum class OptionValue {
    None,             // a switch
    Text,             // any word: a file, a folder, a code
    WholeNumber,      // 0 to 2^53 - 1
    Seconds,          // a number of seconds above 0
    Size,             // WxH in pixels, each 100 to 16384
    FolderAndSeconds, // two words: a folder, then a number of seconds (1/60 s at the least)
};

// Where an option may be given.
enum class OptionReach {
    Anywhere,        // the command line and the configuration files
    HeadlessOnly,    // only with --headless (which reads no configuration file)
    CommandLineOnly, // not in a configuration file: it stops the program before anything runs
};

// The value as the parser read it: `text` always (the folder of FolderAndSeconds), `number` for the
// numbers, `width` and `height` for a size.
struct ReadValue {
    std::string text;
    double number = 0;
    int width = 0, height = 0;
};

// `valueNames` are the value's words as --help and the man page show them ("WxH", "DIR EVERY"; "" for
// a switch). In `help` a '\n' goes on in an indented line; `manual` is one paragraph, whose "--name"s
// are written as options. `set` is called once the value has been read and checked.
struct OptionRow {
    const char* name; // without the leading "--"
    OptionValue value;
    const char* valueNames;
    OptionReach reach;
    const char* help;
    const char* manual;
    void (*set)(ProgramOptions& options, const ReadValue& value);
};

const std::vector<OptionRow>& programOptionTable();

// The row of a command-line word ("--kiosk", or a short form such as "-h"); null for none.
const OptionRow* findOption(const std::string& word);

} // namespace game
