/*
 * Receives the host's calls and stores what they report in one process-wide HostValues, which the
 * game side reads through hostValues. Pausing, resuming and the scene query go to hooks that the
 * application installs beforehand; a missing hook is skipped. Only ScaleMyView checks its text and
 * may call back to the host. Neither the values nor the hooks are locked, so calls must stay on
 * one thread.
 */
#include "game/platform/NativeCallbacks.h"

#include "engine/core/Log.h"
#include "game/platform/HostBridge.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <iterator>
#include <optional>

namespace game {
namespace {

constexpr const char* kLogTag = "HostCallbacks";
constexpr size_t kLoggedTextLimit = 40;

HostValues& storedValues() {
    static HostValues values;
    return values;
}

NativeCallbackHooks& hooks() {
    static NativeCallbackHooks installed;
    return installed;
}

// The cast matters because std::isspace is undefined for negative char values, which bytes above
// 127 can be.
bool isBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Host text goes into the log only as a short, printable excerpt.
std::string excerptForLog(const std::string& text) {
    std::string excerpt;
    for (char c : text.substr(0, kLoggedTextLimit))
        excerpt += std::isprint(static_cast<unsigned char>(c)) != 0 ? c : '?';
    return text.size() > kLoggedTextLimit ? excerpt + "..." : excerpt;
}

// A whole decimal number from 0 up to one below INT_MAX, so that the stored n + 1 fits.
std::optional<int> parsePixelCount(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    // from_chars would accept a minus sign, so "-0" would otherwise pass as 0. Blank or empty text
    // ends here as well.
    if (begin == end || text[begin] == '-' || text[begin] == '+')
        return std::nullopt;
    int value = 0;
    const char* last = text.data() + end;
    const auto [stop, error] = std::from_chars(text.data() + begin, last, value);
    // Stopping early means trailing text, so "12px" is rejected rather than read as 12. A number
    // too large for int sets the error.
    if (error != std::errc() || stop != last || value == INT_MAX)
        return std::nullopt;
    return value;
}

} // namespace

const HostValues& hostValues() {
    return storedValues();
}

void resetHostValues() {
    storedValues() = HostValues{};
}

NativeCallbackHooks installNativeCallbackHooks(NativeCallbackHooks newHooks) {
    // The old hooks are moved out before the new ones go in, so the caller can keep them and
    // install them again later.
    NativeCallbackHooks previous = std::move(hooks());
    hooks() = std::move(newHooks);
    return previous;
}

namespace native {

void PauseView() {
    if (hooks().pauseEngine)
        hooks().pauseEngine();
}

void ResumeView() {
    if (hooks().resumeEngine)
        hooks().resumeEngine();
}

void ScaleMyView(const std::string& pixels) {
    const std::optional<int> count = parsePixelCount(pixels);
    if (!count) {
        eng::log::warn(kLogTag, "ScaleMyView: \"", excerptForLog(pixels), "\" is no pixel count; kept ",
                       storedValues().viewPixelCount);
        return;
    }
    // The text " 480 " stores 481. The parser excludes INT_MAX, so the addition cannot overflow.
    storedValues().viewPixelCount = *count + 1;
    storedValues().viewScaled = true;
    // The hook is tested first because calling an empty std::function throws.
    const bool sceneRuns = hooks().isSceneRunning && hooks().isSceneRunning();
    if (!sceneRuns)
        activeHostBridge().callStaticMethod({HostClass::Activity, "taskbarRemoveCallback", "()V", {}});
}

void getMorePath(const std::string& path) {
    storedValues().morePath = path;
}

void getMoreAppImgPath(const std::vector<std::string>& first, const std::vector<std::string>& second) {
    storedValues().moreAppImgPaths = {first, second};
}

void getMoreAppBtnImgPath(const std::vector<std::string>& first, const std::vector<std::string>& second) {
    storedValues().moreAppBtnImgPaths = {first, second};
}

void getMoreAppExtras(const std::vector<int>& extras) {
    HostValues& values = storedValues();
    values.moreAppExtras = extras;
    int* const rates[] = {&values.displayRate, &values.fullScreenRefreshRate, &values.buttonRefreshRate};
    // Stops at the shorter of the two lists: {5, 7} sets the display rate to 5 and the full-screen
    // rate to 7, while the button rate keeps its earlier value. Values beyond the third stay only
    // in the stored list.
    for (size_t i = 0; i < extras.size() && i < std::size(rates); ++i)
        *rates[i] = extras[i];
}

void isMoreAppShowFromService(bool show) {
    storedValues().moreAppShowFromService = show;
}

void isshowFullAdAtLevelScreenFromService(bool show) {
    storedValues().showFullAdAtLevelScreenFromService = show;
}

void FullAdClosedCallback(bool closed) {
    storedValues().fullAdClosed = closed;
}

void videoFailCallback() {
    eng::log::debug(kLogTag, "videoFailCallback");
}

void InternetFalseCallback() {
    eng::log::debug(kLogTag, "InternetFalseCallback");
}

void InternetTrueCallback() {
    eng::log::debug(kLogTag, "InternetTrueCallback");
}

void SignInSuccessfully() {}

void SignOutSuccessfully() {}

} // namespace native
} // namespace game
