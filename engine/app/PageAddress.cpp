#include "engine/app/PageAddress.h"

#include "engine/app/DesktopApp.h"

namespace eng {

std::string pageAddressFor(const std::string& url, const std::string& siteFolder) {
    if (isWebAddress(url))
        return url;
    // The closing slash keeps /site2/a.html from matching the folder /site.
    std::string prefix = "file://" + siteFolder + "/";
    if (siteFolder.empty() || !isOpenableAddress(url) || url.compare(0, prefix.size(), prefix) != 0)
        return "";
    std::string page = url.substr(prefix.size());
    if (page.empty() || page.find("..") != std::string::npos || page.find(':') != std::string::npos)
        return "";
    return page;
}

} // namespace eng
