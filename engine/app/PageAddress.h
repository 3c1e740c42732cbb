#pragma once
// PageAddress: what a web page opens for an address the game asks to open. The page's files stand
// in a folder of their own in the page's file system; the same files are the site's, beside the page.
#include <string>

namespace eng {

// A web address as it is; a file:// address of a file under `siteFolder` as that file's path within
// the site (relative to the page); "" for anything else (other files, climbs out with "..").
std::string pageAddressFor(const std::string& url, const std::string& siteFolder);

} // namespace eng
