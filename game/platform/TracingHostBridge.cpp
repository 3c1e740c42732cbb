/*
 * Writes the method and its arguments, separated by spaces, before forwarding, so the line
 * precedes whatever the inner host does.
 */
#include "game/platform/TracingHostBridge.h"

namespace game {

bool TracingHostBridge::callStaticMethod(const HostCall& call) {
    std::string line = "host " + call.method;
    for (const std::string& arg : call.args)
        line += " " + arg;
    trace_.line(line);
    return inner_.callStaticMethod(call);
}

} // namespace game
