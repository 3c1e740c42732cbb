#pragma once
// PrivacyPolicy: the address the title's privacy link opens.
//
// The build setting, when one is given; otherwise the page that ships with the game: privacy.html in the
// game's own data folder (beside the program, in the data folder seen from the program, where it was
// installed, or the build's), as a file:// address. Only a regular file is opened, never a link, a pipe
// or a device, and never a page beside another pack (`--assets`): what the link opens is the game's own.
// Empty when there is none.
#include <string>
#include <vector>

namespace game {

std::string privacyPolicyAddress();
// The page in the first of `folders` that holds privacy.html as a regular file (not a link).
std::string privacyPageAddress(const std::vector<std::string>& folders);

} // namespace game
