/*
 * Forwards tracking calls to the host's analytics class through whichever host bridge is active at
 * the time of the call. Both public paths end in callAnalytics, which passes exactly one string.
 */
#include "game/platform/GoogleAnalytics.h"

#include "engine/core/Log.h"
#include "game/BuildSettings.h"
#include "game/platform/HostBridge.h"

namespace game {
namespace {

constexpr const char* kLogTag = "GoogleAnalyticsJni";

void callAnalytics(const char* method, const std::string& argument) {
    eng::log::debug(kLogTag, "called");
    // The signature must match the single string argument. A false result is only logged, so
    // callers never learn that the call was skipped.
    if (!activeHostBridge().callStaticMethod(
            {HostClass::Analytics, method, "(Ljava/lang/String;)V", {argument}}))
        eng::log::debug(kLogTag, "Failed to find static method of ", method);
}

} // namespace

void GoogleAnalytics::setTrackerWithTrackingId(const std::string& trackingId) {
    callAnalytics("setTrackerWithTrackingId", trackingId);
}

void GoogleAnalytics::setTrackerWithBuildTrackingId() {
    setTrackerWithTrackingId(build::kAnalyticsTrackingId);
}

void GoogleAnalytics::sendScreen(const std::string& screenName) {
    callAnalytics("sendScreen", screenName);
}

} // namespace game
