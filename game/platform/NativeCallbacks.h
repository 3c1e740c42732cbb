#pragma once
// NativeCallbacks: the functions the host calls in the game (its native-callback class).
//
// They run on the main thread. Most of them only store what the host tells about its more-apps
// promotion and its adverts; no game logic reads those values, they are kept so the host side finds
// them as it left them. Pausing and resuming the engine and asking whether a scene runs yet are
// services the application installs (NativeCallbackHooks), so this file needs no engine.
#include <functional>
#include <string>
#include <vector>

namespace game {

struct StringListPair {
    std::vector<std::string> first;
    std::vector<std::string> second;
};

struct HostValues {
    int viewPixelCount = 0;  // ScaleMyView: the host's number + 1
    bool viewScaled = false; // ScaleMyView has stored a pixel count
    std::string morePath;
    StringListPair moreAppImgPaths;
    StringListPair moreAppBtnImgPaths;
    std::vector<int> moreAppExtras;
    int displayRate = 3;
    int fullScreenRefreshRate = 3;
    int buttonRefreshRate = 3;
    bool moreAppShowFromService = false;
    bool showFullAdAtLevelScreenFromService = false;
    bool fullAdClosed = false;
};

// What the host has told so far.
const HostValues& hostValues();
// Back to the values of a new process (tests).
void resetHostValues();

struct NativeCallbackHooks {
    std::function<void()> pauseEngine; // timers, actions and drawing
    std::function<void()> resumeEngine;
    std::function<bool()> isSceneRunning; // the engine runs a scene already
};
// Installs the application's hooks and returns the previous ones. A missing pause or resume hook
// makes PauseView/ResumeView do nothing; a missing scene query counts as "no scene runs yet".
NativeCallbackHooks installNativeCallbackHooks(NativeCallbackHooks hooks);

namespace native {

void PauseView();
void ResumeView();
// `pixels` is a whole decimal number of at least 0 (blanks around it are allowed): stores it + 1 as
// the pixel count, sets the flag and, if no scene runs yet, asks the host for
// "taskbarRemoveCallback". Anything else keeps the stored values and logs one line.
void ScaleMyView(const std::string& pixels);
void getMorePath(const std::string& path);
void getMoreAppImgPath(const std::vector<std::string>& first, const std::vector<std::string>& second);
void getMoreAppBtnImgPath(const std::vector<std::string>& first, const std::vector<std::string>& second);
// Stores the list; its first three values, as far as present, become the display rate, the
// full-screen refresh rate and the button refresh rate.
void getMoreAppExtras(const std::vector<int>& extras);
void isMoreAppShowFromService(bool show);
void isshowFullAdAtLevelScreenFromService(bool show);
void FullAdClosedCallback(bool closed);
void videoFailCallback();
void InternetFalseCallback();
void InternetTrueCallback();
void SignInSuccessfully();
void SignOutSuccessfully();

} // namespace native
} // namespace game
