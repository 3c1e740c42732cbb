/*
 * Holds the process-wide pointer to the running services: setCurrent() stores it without taking
 * ownership, current() returns it even when null, and get() aborts instead.
 */
#include "engine/core/Services.h"

#include <cstdio>
#include <cstdlib>

namespace eng {

namespace {
Services* g_current = nullptr; // the one engine of the process
}

Services* Services::current() {
    return g_current;
}

Services& Services::get() {
    if (!g_current) {
        std::fprintf(stderr, "engine: no Engine exists; create one first (the game or a HeadlessDriver)\n");
        std::abort();
    }
    return *g_current;
}

void Services::setCurrent(Services* services) {
    g_current = services;
}

} // namespace eng
