/*
 * Routes calls for the host to an installed bridge or, without one, to a desktop bridge that logs
 * them. Callers fetch the bridge through activeHostBridge for each call, so a swap takes effect at
 * once.
 */
#include "game/platform/HostBridge.h"

#include "engine/core/Log.h"

namespace game {
namespace {

HostBridge* installedBridge = nullptr;

DesktopHostBridge& desktopBridge() {
    static DesktopHostBridge bridge;
    return bridge;
}

std::string joined(const std::vector<std::string>& args) {
    std::string text;
    // The arguments a and b become "a", "b". An empty first argument still adds its quotes, so the
    // separator test holds.
    for (const std::string& arg : args)
        text += (text.empty() ? "" : ", ") + ("\"" + arg + "\"");
    return text;
}

} // namespace

const char* hostClassName(HostClass hostClass) {
    switch (hostClass) {
    case HostClass::Activity:
        return "activity";
    case HostClass::Advertising:
        return "advertising";
    case HostClass::Analytics:
        return "analytics";
    }
    return "unknown";
}

bool DesktopHostBridge::callStaticMethod(const HostCall& call) {
    eng::log::debug("HostBridge", hostClassName(call.hostClass), ".", call.method, " ", call.signature, " (",
                    joined(call.args), ")");
    if (endProgram_ && call.hostClass == HostClass::Activity && call.method == "getInstance")
        endProgram_();
    return true;
}

HostBridge& activeHostBridge() {
    return installedBridge != nullptr ? *installedBridge : desktopBridge();
}

// A null result stands for the desktop bridge; passing it back in restores that state, as
// ScopedHostBridge does.
HostBridge* setActiveHostBridge(HostBridge* bridge) {
    HostBridge* previous = installedBridge;
    installedBridge = bridge;
    return previous;
}

} // namespace game
