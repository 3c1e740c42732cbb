// What the page opens for an address the game asks for: web addresses as they are, the site's own
// pages by their place in the site, nothing else.
#include "engine/app/PageAddress.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(PageAddressTest, WebAddressesAndTheSitesOwnPagesOnly) {
    struct Case {
        const char* url;
        const char* expected;
    };
    const Case cases[] = {
        {"https://example.org/privacy", "https://example.org/privacy"},
        {"file:///lollyvale/privacy.html", "privacy.html"},
        {"file:///lollyvale/docs/a%20b.html", "docs/a%20b.html"},
        {"file:///lollyvale/", ""},                    // the folder itself
        {"file:///lollyvale/../etc/passwd", ""},       // a climb out of the site
        {"file:///lollyvaleother/privacy.html", ""},   // a folder that only starts alike
        {"file:///etc/passwd", ""},                    // elsewhere in the page's files
        {"file:///lollyvale/javascript:alert(1)", ""}, // a scheme smuggled into the path
        {"javascript:alert(1)", ""},
        {"https://exa mple.org/", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pageAddressFor(c.url, "/lollyvale"), c.expected) << c.url;
    EXPECT_EQ(pageAddressFor("file:///lollyvale/privacy.html", ""), "");
}

} // namespace
} // namespace eng
