// Running the external sound programs: always by argument vector, never through a shell, so that file
// names with blanks and quotes reach the program unchanged.
#pragma once

#include <string>
#include <vector>

namespace lv::assets {

// Runs argv[0] (looked up in PATH) with the arguments, waits for it and returns an empty string on
// success, else a message with the exit status and the end of what the program wrote to stderr.
std::string runProgram(const std::vector<std::string>& argv, const std::string& workDir);

// Writes text to path through a temporary file and a rename, so that a reader never sees half a file.
bool writeFileAtomically(const std::string& path, const std::string& text);
// Moves a finished file into place (rename, or copy and delete across file systems).
bool moveInto(const std::string& from, const std::string& to);

} // namespace lv::assets
