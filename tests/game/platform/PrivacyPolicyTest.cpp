// The privacy link's address: the game's own page as a file:// address that a browser reads back to the
// same path; never a link, a pipe or a folder in its place, never a page beside another pack.
#include "game/platform/PrivacyPolicy.h"

#include "game/BuildSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace game {
namespace {

// Checks how the privacy page's address is found and spelled. The first test builds a scratch tree
// with two folders, puts something different at the page's path in the first one on each pass, and
// expects the address to fall through to the later folder unless a regular file stands there. The
// second asks for the address the game itself uses and checks how it begins and ends.
TEST(PrivacyPolicyTest, OnlyARegularPageInTheGamesOwnFolderOpens) {
    fs::path root = fs::temp_directory_path() / ("privacy test " + std::to_string(::getpid()));
    fs::path own = root / "share#1", later = root / "later";
    fs::create_directories(own);
    fs::create_directories(later);
    std::ofstream(later / "privacy.html") << "<p>nothing leaves</p>";
    std::ofstream(root / "script.sh") << "#!/bin/sh\n";
    auto addressOf = [](const fs::path& page) {
        std::string address = "file://" + fs::canonical(page).string();
        // Each loop ends because neither replacement holds the character searched for. The space
        // in the root's name and the '#' in "share#1" make both escapes count: "share#1" becomes
        // "share%231".
        for (auto [from, to] : {std::pair<std::string, std::string>{" ", "%20"}, {"#", "%23"}})
            for (size_t at; (at = address.find(from)) != std::string::npos;)
                address.replace(at, 1, to);
        return address;
    };
    struct Case {
        const char* what;
        std::function<void()> make;
        bool ownPageOpens;
    };
    const Case cases[] = {
        {"no page: the next folder's", [] {}, false},
        {"a page", [&] { std::ofstream(own / "privacy.html") << "<p>nothing leaves</p>"; }, true},
        {"a link to a script", [&] { fs::create_symlink(root / "script.sh", own / "privacy.html"); }, false},
        {"a link to a page", [&] { fs::create_symlink(later / "privacy.html", own / "privacy.html"); },
         false},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo((own / "privacy.html").c_str(), 0600), 0); }, false},
        {"a folder", [&] { fs::create_directory(own / "privacy.html"); }, false},
    };
    for (const Case& c : cases) {
        // Removes a link itself and not its target, so the script and the later page survive for
        // the next case; a leftover entry would make the next symlink, FIFO or folder fail.
        fs::remove_all(own / "privacy.html");
        c.make();
        std::string expected =
            c.ownPageOpens ? addressOf(own / "privacy.html") : addressOf(later / "privacy.html");
        // The first folder is passed twice, the second time with a trailing slash, and both
        // spellings must be refused or accepted alike.
        EXPECT_EQ(privacyPageAddress({own.string(), (own / "").string(), later.string()}), expected)
            << c.what;
    }
    EXPECT_EQ(privacyPageAddress({(root / "none").string(), ""}), "");
    fs::remove_all(root);
}

TEST(PrivacyPolicyTest, TheGameOpensItsOwnPageWhateverPackItPlays) {
    if (*build::kPrivacyPolicyUrl)
        GTEST_SKIP() << "built with a privacy address of its own: " << build::kPrivacyPolicyUrl;
    std::string address = privacyPolicyAddress();
    EXPECT_EQ(address.rfind("file:///", 0), 0u) << address;
    // The 13 is the length of "/privacy.html".
    EXPECT_EQ(address.substr(address.size() - 13), "/privacy.html") << address;
}

} // namespace
} // namespace game
