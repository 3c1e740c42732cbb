#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace eng::log {

namespace {
// The logger is the one process-wide service of the engine: lines can come from loaders that run
// before or without an engine (fuzzing, tools).
// Lines come from several threads (the settings writer, the picture threads): they reach the sink one
// at a time. Recursive, so that a sink may itself log.
struct Logger {
    std::atomic<LogLevel> level{LogLevel::Info};
    std::recursive_mutex sinkMutex;
    Sink sink;
};
Logger& logger() {
    static Logger instance;
    return instance;
}
const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warn:
        return "warn";
    case LogLevel::Error:
        return "error";
    default:
        return "";
    }
}
} // namespace

void setLevel(LogLevel level) {
    logger().level = level;
}
LogLevel level() {
    return logger().level;
}

Sink setSink(Sink sink) {
    std::lock_guard<std::recursive_mutex> lock(logger().sinkMutex);
    Sink previous = std::move(logger().sink);
    logger().sink = std::move(sink);
    return previous;
}

void write(LogLevel lineLevel, const std::string& tag, const std::string& message) {
    if (lineLevel < logger().level)
        return;
    std::lock_guard<std::recursive_mutex> lock(logger().sinkMutex);
    if (logger().sink) {
        logger().sink(lineLevel, tag, message);
        return;
    }
    std::fprintf(stderr, "[%s] %s: %s\n", levelName(lineLevel), tag.c_str(), message.c_str());
}

} // namespace eng::log
