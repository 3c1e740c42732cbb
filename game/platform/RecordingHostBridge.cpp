/*
 * Answers host calls from memory: each one is appended to a single list, which the queries scan by
 * method name.
 */
#include "game/platform/RecordingHostBridge.h"

#include <algorithm>

namespace game {

bool RecordingHostBridge::callStaticMethod(const HostCall& call) {
    calls_.push_back(call);
    // Looked up by method name alone, so a missing name is refused whatever host class the call is
    // for.
    return missing_.count(call.method) == 0;
}

std::vector<std::string> RecordingHostBridge::methods() const {
    std::vector<std::string> names;
    names.reserve(calls_.size());
    for (const HostCall& call : calls_)
        names.push_back(call.method);
    return names;
}

int RecordingHostBridge::countOf(const std::string& method) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(),
                                          [&](const HostCall& call) { return call.method == method; }));
}

} // namespace game
