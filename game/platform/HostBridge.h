#pragma once
// HostBridge: the way out of the game to the phone application that hosts it.
//
// The host offers static methods on a few classes (the activity, the advertising class, the
// analytics class); the game calls them fire-and-forget on the main thread and never waits for a
// result. On the desktop there is no host: the desktop bridge writes each call to the debug log and
// does nothing else, but for the end of the program. Nothing is ever sent over a network. Tests install a
// RecordingHostBridge.
//
// The active bridge is one settable pointer (a service the application or a test injects); it never
// owns the bridge, and with none installed the desktop bridge serves.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace game {

enum class HostClass { Activity, Advertising, Analytics };

const char* hostClassName(HostClass hostClass);

struct HostCall {
    HostClass hostClass = HostClass::Activity;
    std::string method;    // e.g. "hideMore"
    std::string signature; // e.g. "()V"
    std::vector<std::string> args;
};

class HostBridge {
  public:
    virtual ~HostBridge() = default;
    // Calls a static method of the host with no result. Returns false when the host has no such
    // method; the call is then skipped.
    virtual bool callStaticMethod(const HostCall& call) = 0;
};

// Logs every call at debug level under the tag "HostBridge"; every method counts as present. The
// activity's getInstance (the title's back key) ends the program, as a phone's host ends its activity:
// it calls `endProgram`, when one is given (the program gives none in kiosk mode).
class DesktopHostBridge final : public HostBridge {
  public:
    explicit DesktopHostBridge(std::function<void()> endProgram = {}) : endProgram_(std::move(endProgram)) {}
    bool callStaticMethod(const HostCall& call) override;

  private:
    std::function<void()> endProgram_;
};

// The bridge that demoClass and GoogleAnalytics call now.
HostBridge& activeHostBridge();
// Makes `bridge` the active one (not owned; it must outlive its time as the active bridge). A null
// pointer restores the desktop bridge. Returns the previous one, null if that was the desktop bridge.
HostBridge* setActiveHostBridge(HostBridge* bridge);

// Installs a bridge for the lifetime of the scope and then restores the previous one.
class ScopedHostBridge {
  public:
    explicit ScopedHostBridge(HostBridge& bridge) : previous_(setActiveHostBridge(&bridge)) {}
    ~ScopedHostBridge() { setActiveHostBridge(previous_); }
    ScopedHostBridge(const ScopedHostBridge&) = delete;
    ScopedHostBridge& operator=(const ScopedHostBridge&) = delete;

  private:
    HostBridge* previous_;
};

} // namespace game
