#pragma once
// GoogleAnalytics: the game's calls to the host's analytics class. The tracking identifier is a
// build setting; every scene reports its screen name when it is built. On the desktop nothing leaves
// the process: the bridge only logs.
#include <string>

namespace game {

class GoogleAnalytics {
  public:
    static void setTrackerWithTrackingId(const std::string& trackingId);
    // setTrackerWithTrackingId with the identifier the game was built with (launch).
    static void setTrackerWithBuildTrackingId();
    static void sendScreen(const std::string& screenName);
};

} // namespace game
