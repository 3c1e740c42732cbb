/*
 * Calls the native:: functions as the host would and checks their effects: the values kept in
 * hostValues(), the hooks they run, the calls they make back to the host and the lines they log.
 * Values and hooks live outside the fixture, so it resets both around each test. Tests that need
 * the engine or a running scene install hooks of their own first.
 */
#include "game/platform/NativeCallbacks.h"

#include "game/platform/RecordingHostBridge.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

class NativeCallbacks : public ::testing::Test {
  protected:
    // Starts each test from default values and with no hooks, keeping the hooks that were
    // installed before.
    void SetUp() override {
        resetHostValues();
        previousHooks_ = installNativeCallbackHooks({});
    }
    // Also drops hooks that a test installed, which may refer to local variables of its body that
    // are gone by now.
    void TearDown() override {
        installNativeCallbackHooks(previousHooks_);
        resetHostValues();
    }

    // Must stay declared before `activeHost`, which refers to it: members are destroyed in reverse
    // order, so the scope ends first.
    RecordingHostBridge host;
    ScopedHostBridge activeHost{host};

  private:
    NativeCallbackHooks previousHooks_;
};

TEST_F(NativeCallbacks, PauseAndResumeReachTheEngineOnceItIsInstalled) {
    native::PauseView(); // before the application installs its hooks: nothing happens
    native::ResumeView();

    std::vector<std::string> engineCalls;
    installNativeCallbackHooks(
        {[&] { engineCalls.push_back("pause"); }, [&] { engineCalls.push_back("resume"); }, nullptr});
    native::PauseView();
    native::ResumeView();

    // A single pair: the two calls made before the hooks existed were dropped, not kept for later.
    EXPECT_EQ(engineCalls, (std::vector<std::string>{"pause", "resume"}));
}

TEST_F(NativeCallbacks, ScaleMyViewStoresTheCountPlusOne) {
    struct Case {
        const char* text;
        int stored;
    };
    // Spaces and line ends around the number are ignored, so " 48\n" stores 49. 2147483646 is the
    // largest count accepted, since adding one gives the largest 32-bit int.
    for (const Case& c :
         {Case{"120", 121}, Case{"0", 1}, Case{" 48\n", 49}, Case{"2147483646", 2147483647}}) {
        SCOPED_TRACE(c.text);
        resetHostValues();
        host.clear();
        native::ScaleMyView(c.text);
        EXPECT_EQ(hostValues().viewPixelCount, c.stored);
        EXPECT_TRUE(hostValues().viewScaled);
        EXPECT_EQ(host.methods(), std::vector<std::string>{"taskbarRemoveCallback"}); // no scene runs yet
    }
}

TEST_F(NativeCallbacks, ScaleMyViewOnceASceneRunsLeavesTheTaskbarAlone) {
    // The third hook answers whether a scene is running; with true, the taskbar request seen in
    // the test above is not made.
    installNativeCallbackHooks({nullptr, nullptr, [] { return true; }});
    native::ScaleMyView("50");
    EXPECT_EQ(hostValues().viewPixelCount, 51);
    EXPECT_TRUE(host.calls().empty());
}

TEST_F(NativeCallbacks, AMalformedScaleMyViewKeepsTheOldValuesAndLogsOneLine) {
    // Gives the values to be kept, 90 + 1 = 91. The good call also asks the host for the taskbar,
    // so the record is cleared for the final check to cover malformed texts alone.
    native::ScaleMyView("90");
    host.clear();
    // Signs, inner spaces, trailing text and digits outside ASCII are all refused. 2147483647 fits
    // an int by itself, but the count plus one would not.
    const std::string malformed[] = {"",   "   ",  "abc", "12px", "12.5",       "-5",
                                     "+5", "0x20", "4 2", "\x01", "2147483647", "99999999999999999999",
                                     "१२"};
    for (const std::string& text : malformed) {
        SCOPED_TRACE("\"" + text + "\"");
        // Created anew for each text, so the count of one line holds for each text by itself.
        LogCapture log;
        native::ScaleMyView(text);
        EXPECT_EQ(hostValues().viewPixelCount, 91);
        EXPECT_EQ(log.lines.size(), 1u);
    }
    EXPECT_TRUE(host.calls().empty());
}

TEST_F(NativeCallbacks, AMalformedScaleMyViewIsLoggedOnlyAsAShortPrintableExcerpt) {
    LogCapture log;
    native::ScaleMyView(std::string(5000, 'x') + "\n\x1b[2J");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_LT(log.lines[0].message.size(), 200u);
    EXPECT_EQ(log.lines[0].message.find_first_of("\n\x1b"), std::string::npos);
}

TEST_F(NativeCallbacks, GetMoreAppExtrasSetsTheRatesThatArePresent) {
    struct Case {
        std::vector<int> extras;
        int display;
        int fullScreen;
        int button;
    };
    // The first three extras set the display, full-screen and button rates in that order; a rate
    // with no extra stays at 3. With {7, 9} the button rate is still 3, and with five extras the
    // last two are only stored in the list.
    for (const Case& c : {Case{{}, 3, 3, 3}, Case{{7, 9}, 7, 9, 3}, Case{{1, 2, 4, 8, 16}, 1, 2, 4}}) {
        SCOPED_TRACE(c.extras.size());
        resetHostValues();
        native::getMoreAppExtras(c.extras);
        EXPECT_EQ(hostValues().moreAppExtras, c.extras);
        EXPECT_EQ(hostValues().displayRate, c.display);
        EXPECT_EQ(hostValues().fullScreenRefreshRate, c.fullScreen);
        EXPECT_EQ(hostValues().buttonRefreshRate, c.button);
    }
}

TEST_F(NativeCallbacks, StoresPathsListsAndFlagsAsTold) {
    native::getMorePath("/data/more");
    native::getMoreAppImgPath({"a.png", "b.png"}, {"x"});
    native::getMoreAppBtnImgPath({}, {"btn.png"});
    native::getMoreAppImgPath({"c.png"}, {}); // a later list replaces the earlier one whole
    native::isMoreAppShowFromService(true);
    native::isshowFullAdAtLevelScreenFromService(true);
    // The flag follows the latest call, so false after true must leave it false.
    native::FullAdClosedCallback(true);
    native::FullAdClosedCallback(false);

    const HostValues& values = hostValues();
    EXPECT_EQ(values.morePath, "/data/more");
    EXPECT_EQ(values.moreAppImgPaths.first, std::vector<std::string>{"c.png"});
    EXPECT_TRUE(values.moreAppImgPaths.second.empty());
    EXPECT_TRUE(values.moreAppBtnImgPaths.first.empty());
    EXPECT_EQ(values.moreAppBtnImgPaths.second, std::vector<std::string>{"btn.png"});
    EXPECT_TRUE(values.moreAppShowFromService);
    EXPECT_TRUE(values.showFullAdAtLevelScreenFromService);
    EXPECT_FALSE(values.fullAdClosed);
}

TEST_F(NativeCallbacks, NetworkAndVideoNewsOnlyLogAndSignInNewsDoNothing) {
    LogCapture log;
    native::videoFailCallback();
    native::InternetFalseCallback();
    native::InternetTrueCallback();
    EXPECT_EQ(log.lines.size(), 3u);

    // Sign-in news adds no line, so the count stays at the three written above.
    native::SignInSuccessfully();
    native::SignOutSuccessfully();
    EXPECT_EQ(log.lines.size(), 3u);
    EXPECT_TRUE(host.calls().empty());
}

} // namespace
} // namespace game
