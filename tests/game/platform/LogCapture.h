#pragma once
// LogCapture: every log line, debug ones included, while it lives.
#include "engine/core/Log.h"

#include <string>
#include <vector>

namespace game {

struct LoggedLine {
    eng::LogLevel level;
    std::string tag;
    std::string message;
};

// Collects every line, debug ones included, while it lives.
class LogCapture {
  public:
    LogCapture() : previousLevel_(eng::log::level()) {
        eng::log::setLevel(eng::LogLevel::Debug);
        previousSink_ = eng::log::setSink(
            [this](eng::LogLevel level, const std::string& tag, const std::string& message) {
                lines.push_back({level, tag, message});
            });
    }
    ~LogCapture() {
        eng::log::setSink(previousSink_);
        eng::log::setLevel(previousLevel_);
    }
    std::vector<LoggedLine> lines;

  private:
    eng::LogLevel previousLevel_;
    eng::log::Sink previousSink_;
};

} // namespace game
