/*
 * Checks what the static helpers of demoClass and GoogleAnalytics ask of the active host bridge,
 * and what they write to the log. Most tests put a RecordingHostBridge in place through a
 * ScopedHostBridge, call a helper and read the recorded calls back in order. The bridge is shared
 * state, so each replacement must end with its scope: the desktop test installs none and needs the
 * default one to be active again.
 */
#include "game/platform/HostBridge.h"

#include "game/BuildSettings.h"
#include "game/platform/GoogleAnalytics.h"
#include "game/platform/RecordingHostBridge.h"
#include "game/platform/demoClass.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace game {
namespace {

// One row of the table below. `call` is a std::function so that plain static functions and lambdas
// that supply an argument fit the same column.
struct HostOperation {
    const char* name;
    std::function<void()> call;
    HostClass hostClass;
    const char* method;
};

TEST(HostBridge, EveryHostOperationAsksForItsMethod) {
    // The popup's flag travels in the method's name, not as an argument: true asks for
    // "mainScreenTrue" with an empty argument list.
    const HostOperation operations[] = {
        {"ShowMoreButton", demoClass::QORAPromotion_ShowMoreButton, HostClass::Activity, "showMore"},
        {"HideMoreButton", demoClass::QORAPromotion_HideMoreButton, HostClass::Activity, "hideMore"},
        {"ShowHomeScreenPopup(true)", [] { demoClass::QORAPromotion_ShowHomeScreenPopup(true); },
         HostClass::Activity, "mainScreenTrue"},
        {"ShowHomeScreenPopup(false)", [] { demoClass::QORAPromotion_ShowHomeScreenPopup(false); },
         HostClass::Activity, "mainScreenFalse"},
        {"ShowFullScreenAd", demoClass::ShowFullScreenAd, HostClass::Advertising, "showInterstitialAd"},
        {"Show_Banner", demoClass::Show_Banner, HostClass::Activity, "adshow"},
        {"getInstance", demoClass::getInstance, HostClass::Activity, "getInstance"},
    };
    for (const HostOperation& operation : operations) {
        SCOPED_TRACE(operation.name);
        // A new recorder for each row keeps the count at one call. It is declared before the
        // scope, so it outlives its time as the active bridge.
        RecordingHostBridge host;
        ScopedHostBridge active(host);
        operation.call();
        ASSERT_EQ(host.calls().size(), 1u);
        EXPECT_EQ(host.calls()[0].hostClass, operation.hostClass);
        EXPECT_EQ(host.calls()[0].method, operation.method);
        // "()V" is the JNI descriptor for no parameters and no result, which is why the arguments
        // must be empty.
        EXPECT_EQ(host.calls()[0].signature, "()V");
        EXPECT_TRUE(host.calls()[0].args.empty());
    }
}

TEST(HostBridge, AnalyticsSendsTheScreenNameAndTheBuildsTrackingId) {
    RecordingHostBridge host;
    ScopedHostBridge active(host);
    LogCapture log;

    GoogleAnalytics::setTrackerWithBuildTrackingId();
    GoogleAnalytics::sendScreen("Lollyvale : Phase4");

    ASSERT_EQ(host.methods(), (std::vector<std::string>{"setTrackerWithTrackingId", "sendScreen"}));
    EXPECT_EQ(host.calls()[0].hostClass, HostClass::Analytics);
    // One Java string in and nothing back, matching the single argument checked next.
    EXPECT_EQ(host.calls()[0].signature, "(Ljava/lang/String;)V");
    EXPECT_EQ(host.calls()[0].args, std::vector<std::string>{build::kAnalyticsTrackingId});
    EXPECT_EQ(host.calls()[1].args, std::vector<std::string>{"Lollyvale : Phase4"});
    ASSERT_EQ(log.lines.size(), 2u);
    for (const LoggedLine& line : log.lines) {
        EXPECT_EQ(line.tag, "GoogleAnalyticsJni");
        EXPECT_EQ(line.message, "called");
    }
}

TEST(HostBridge, AHostWithoutSendScreenIsToldInTheLog) {
    RecordingHostBridge host;
    host.setMissing("sendScreen");
    ScopedHostBridge active(host);
    LogCapture log;

    GoogleAnalytics::sendScreen("LevelScreen : LevelScreen");

    // The failure is a second line, after the one written for the call itself.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[1].tag, "GoogleAnalyticsJni");
    EXPECT_EQ(log.lines[1].message, "Failed to find static method of sendScreen");
}

TEST(HostBridge, TheDesktopOnlyLogsEachCall) {
    ASSERT_NE(dynamic_cast<DesktopHostBridge*>(&activeHostBridge()), nullptr);
    LogCapture log;

    demoClass::QORAPromotion_HideMoreButton();
    GoogleAnalytics::sendScreen("Lollyvale : MainScreen");

    std::vector<std::string> bridgeLines;
    // Analytics also logs under its own tag, so only the bridge's lines are collected, while the
    // level is checked on every line.
    for (const LoggedLine& line : log.lines) {
        EXPECT_EQ(line.level, eng::LogLevel::Debug);
        if (line.tag == "HostBridge")
            bridgeLines.push_back(line.message);
    }
    ASSERT_EQ(bridgeLines.size(), 2u);
    EXPECT_NE(bridgeLines[0].find("hideMore"), std::string::npos);
    EXPECT_NE(bridgeLines[1].find("Lollyvale : MainScreen"), std::string::npos);
}

TEST(HostBridge, AScopedBridgeGivesWayToTheOneBefore) {
    HostBridge& desktop = activeHostBridge();
    RecordingHostBridge outer;
    RecordingHostBridge inner;
    {
        ScopedHostBridge first(outer);
        {
            ScopedHostBridge second(inner);
            demoClass::Show_Banner();
        }
        // The inner scope has ended, so this call must reach `outer` and leave `inner` with
        // "adshow" alone.
        demoClass::ShowFullScreenAd();
    }
    // Addresses are compared: the very same bridge must be back, not just another of its type.
    EXPECT_EQ(&activeHostBridge(), &desktop);
    EXPECT_EQ(inner.methods(), std::vector<std::string>{"adshow"});
    EXPECT_EQ(outer.methods(), std::vector<std::string>{"showInterstitialAd"});
}

} // namespace
} // namespace game
