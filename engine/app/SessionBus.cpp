/*
 * Points an unset or empty session bus address at "disabled:" for the object's lifetime, then
 * removes only what it set.
 */
#include "engine/app/SessionBus.h"

#include <cstdlib>

namespace eng {

namespace {
constexpr const char* kAddress = "DBUS_SESSION_BUS_ADDRESS";
}

NoSessionBusLaunch::NoSessionBusLaunch() {
    const char* address = std::getenv(kAddress);
    if (address && *address)
        return;
    set_ = ::setenv(kAddress, "disabled:", 1) == 0;
}

NoSessionBusLaunch::~NoSessionBusLaunch() {
    if (set_)
        ::unsetenv(kAddress);
}

} // namespace eng
