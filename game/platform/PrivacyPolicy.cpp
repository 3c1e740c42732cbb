/*
 * Returns a configured address as it stands; otherwise tries the candidate folders in order and
 * turns the first page found into a percent-encoded file address.
 */
#include "game/platform/PrivacyPolicy.h"

#include "game/BuildSettings.h"

#include <cctype>
#include <filesystem>
#include <sys/stat.h>

namespace game {

namespace {

std::string fileAddress(const std::string& path) {
    // Every byte but letters, digits, '/' and "-._~" is written as %XX.
    std::string address = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            address += static_cast<char>(c);
        } else {
            static const char kHex[] = "0123456789ABCDEF";
            address += '%';
            // A space (0x20) gives the digits 2 and 0, so %20; c is unsigned, so bytes above 127
            // also give an index of 0 to 15.
            address += kHex[c >> 4];
            address += kHex[c & 15];
        }
    }
    return address;
}

} // namespace

std::string privacyPageAddress(const std::vector<std::string>& folders) {
    namespace fs = std::filesystem;
    for (const std::string& folder : folders) {
        if (folder.empty())
            continue;
        std::error_code error;
        // Makes the folder absolute, so the address begins with three slashes; a folder that does
        // not exist sets error instead of throwing and is passed over.
        fs::path canonical = fs::canonical(folder, error);
        if (error)
            continue;
        fs::path page = canonical / "privacy.html";
        struct stat st {};
        // stat would follow a link at the page's own name and accept its target; lstat reports the
        // link itself.
        if (::lstat(page.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            return fileAddress(page.string());
    }
    return {};
}

std::string privacyPolicyAddress() {
    std::string configured = build::kPrivacyPolicyUrl;
    if (!configured.empty())
        return configured;
    namespace fs = std::filesystem;
    std::error_code ignored;
    fs::path program = fs::read_symlink("/proc/self/exe", ignored).parent_path();
    return privacyPageAddress({program.string(), (program / LV_DATA_FROM_PROGRAM).string(),
                               LV_INSTALLED_DATA_DIR, fs::path(LV_BUILT_ASSET_DIR).parent_path().string()});
}

} // namespace game
