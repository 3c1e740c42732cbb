// The privacy link's address: the page beside the pack, as a file:// address that a browser reads back
// to the same path, or nothing when the page is missing.
#include "game/platform/PrivacyPolicy.h"

#include "game/BuildSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace game {
namespace {

TEST(PrivacyPolicyTest, ThePageBesideThePackOpensAsAFileAddress) {
    if (*build::kPrivacyPolicyUrl)
        GTEST_SKIP() << "built with a privacy address of its own: " << build::kPrivacyPolicyUrl;
    fs::path folder = fs::temp_directory_path() / ("privacy test " + std::to_string(::getpid())) / "share#1";
    fs::create_directories(folder / "assets");
    EXPECT_EQ(privacyPolicyAddress((folder / "assets").string()), "") << "no page, no address";
    EXPECT_EQ(privacyPolicyAddress(""), "");
    std::ofstream(folder / "privacy.html") << "<p>nothing leaves</p>";
    std::string expected = "file://" + fs::canonical(folder).string() + "/privacy.html";
    for (auto [from, to] : {std::pair<std::string, std::string>{" ", "%20"}, {"#", "%23"}})
        for (size_t at; (at = expected.find(from)) != std::string::npos;)
            expected.replace(at, 1, to);
    EXPECT_EQ(privacyPolicyAddress((folder / "assets").string()), expected);
    EXPECT_EQ(privacyPolicyAddress((folder / "assets" / "").string()), expected);
    fs::remove_all(folder.parent_path());
}

} // namespace
} // namespace game
