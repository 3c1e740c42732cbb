#pragma once
// OptionDocs: the texts made from the table of options besides --help: the man page's list of
// options and the commented sample configuration file. Both are written at build time.
#include <string>

namespace game {

// The man page from its template: the line "@OPTIONS@" becomes the OPTIONS section's entries (troff),
// the rest stays as it is.
std::string manPageFrom(const std::string& manTemplate);

// A configuration file with every key a configuration file may hold commented out, each after its
// meaning. Options for the command line or for headless runs alone are left out.
std::string sampleConfiguration();

} // namespace game
