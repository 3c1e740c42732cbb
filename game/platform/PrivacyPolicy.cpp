/*
 * Picks the address to open: a non-empty build setting wins, otherwise an existing page next to
 * the asset folder becomes a percent-encoded file address.
 */
#include "game/platform/PrivacyPolicy.h"

#include "game/BuildSettings.h"

#include <cctype>
#include <filesystem>

namespace game {

std::string privacyPolicyAddress(const std::string& assetRoot) {
    std::string configured = build::kPrivacyPolicyUrl;
    if (!configured.empty())
        return configured;
    if (assetRoot.empty())
        return {};
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path page =
        fs::weakly_canonical(fs::absolute(fs::path(assetRoot) / ".." / "privacy.html", error), error);
    if (error || !fs::is_regular_file(page, error))
        return {};
    // Every byte but letters, digits, '/' and "-._~" is written as %XX.
    std::string address = "file://";
    // Unsigned, because std::isalnum needs a non-negative value and the shift below an index from
    // 0 to 15; a space (0x20) comes out as %20.
    for (unsigned char c : page.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            address += static_cast<char>(c);
        } else {
            static const char kHex[] = "0123456789ABCDEF";
            address += '%';
            address += kHex[c >> 4];
            address += kHex[c & 15];
        }
    }
    return address;
}

} // namespace game
