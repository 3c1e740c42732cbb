#pragma once
// PrivacyPolicy: the address the title's privacy link opens.
//
// The build setting, when one is given; otherwise the page that ships with the game (privacy.html in
// the game's data folder, beside the asset pack), as a file:// address. Empty when neither is there.
#include <string>

namespace game {

// `assetRoot` is the folder of the pack the game plays with.
std::string privacyPolicyAddress(const std::string& assetRoot);

} // namespace game
