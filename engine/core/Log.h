#pragma once
// Log: tagged lines with a level, to stderr by default.
//
// A test may install a sink to read what was logged; the sink is per process and meant for the one
// engine a test or the game creates. Lines below the threshold are dropped before they are built.
#include <functional>
#include <sstream>
#include <string>

namespace eng {

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3, Off = 4 };

namespace log {

using Sink = std::function<void(LogLevel, const std::string& tag, const std::string& message)>;

void setLevel(LogLevel level);
LogLevel level();
// Replaces where lines go; an empty sink restores stderr. Returns the previous sink.
Sink setSink(Sink sink);
void write(LogLevel level, const std::string& tag, const std::string& message);

template <typename... Parts> std::string concat(const Parts&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
}
template <typename... Parts> void debug(const std::string& tag, const Parts&... parts) {
    if (level() <= LogLevel::Debug)
        write(LogLevel::Debug, tag, concat(parts...));
}
template <typename... Parts> void info(const std::string& tag, const Parts&... parts) {
    if (level() <= LogLevel::Info)
        write(LogLevel::Info, tag, concat(parts...));
}
template <typename... Parts> void warn(const std::string& tag, const Parts&... parts) {
    if (level() <= LogLevel::Warn)
        write(LogLevel::Warn, tag, concat(parts...));
}
template <typename... Parts> void error(const std::string& tag, const Parts&... parts) {
    if (level() <= LogLevel::Error)
        write(LogLevel::Error, tag, concat(parts...));
}

} // namespace log
} // namespace eng
