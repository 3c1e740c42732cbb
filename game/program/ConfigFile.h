#pragma once
// ConfigFile: the program's options kept in files, for a classroom or a family that always wants
// kiosk mode, no sound or a window of its own size.
//
// Each line is `key = value` or a bare `key`, and stands for the command line's `--key value` or
// `--key`; `key = true` and `key = false` switch an option without a value on or off. So every long
// option of the table (OptionTable.h) is a key, with the same values as on the command line, but for
// the ones the table keeps to the command line. `#` starts a comment; blank lines are
// ignored. A line that does not read as an option (an unknown key, a bad value) is named with its file
// and line number and skipped. A file that is not a regular one (a FIFO, a device) or is larger than a
// configuration file may be is not read, with one warning; warnings show a line's control bytes as \xNN
// and cut long lines short.
//
// The files are read in order, each one's keys overriding the ones before: the system's
// /etc/lollyvale/lollyvale.conf, then the user's $XDG_CONFIG_HOME/lollyvale/lollyvale.conf (or
// ~/.config/lollyvale/lollyvale.conf); the command line, after them, overrides them all.
#include "game/program/ProgramOptions.h"

#include <string>
#include <vector>

namespace game {

// The configuration files in the order they are read (whether they exist or not), from the
// environment's XDG_CONFIG_HOME and HOME.
std::vector<std::string> configurationFiles();

// The command-line words the files stand for. Missing files are passed over; every problem is added
// to `warnings` as "FILE:LINE: what".
std::vector<std::string> optionsFromFiles(const std::vector<std::string>& files,
                                          std::vector<std::string>& warnings);

// The command line (argv[0] the program) over the files' options. A window run reads the files; a
// headless one (tests, replays, screenshots) sees its command line alone, so that it is the same on every
// machine, and so does --help. False with `error` when the command line itself is bad; when only the
// files do not go with it (--record there, --replay here), that goes to `warnings` and the command line
// holds alone.
bool parseWithConfiguration(int argc, const char* const* argv, const std::vector<std::string>& files,
                            ProgramOptions& out, std::string& error, std::vector<std::string>& warnings);

} // namespace game
