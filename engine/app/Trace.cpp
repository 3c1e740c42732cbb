/*
 * Stamps trace lines with the clock's time and passes them to a sink function, a file or both.
 * TracingAudio makes each traced call on the wrapped Audio first and then reports it through the
 * shared TraceWriter. With neither a file open nor a sink set, a line is dropped before any
 * formatting.
 */
#include "engine/app/Trace.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstring>

namespace eng {

TraceWriter::~TraceWriter() {
    close();
}

bool TraceWriter::open(const std::string& path) {
    close();
    path_ = path;
    // A failure belongs to one file, so a newly opened trace starts without it.
    failed_ = false;
    std::string error; // the caller names the file that cannot be written
    if (!file_.open(path, error))
        return false;
    return true;
}

bool TraceWriter::close() {
    std::string error;
    // When line() has already reported a failure, a failing close adds no second message, but the
    // result is still false.
    if (!file_.close(error) && !failed_) {
        failed_ = true;
        log::error("Trace", "cannot write the trace ", path_, ": ", error);
    }
    return !failed_;
}

void TraceWriter::line(const std::string& what) {
    if (!isActive())
        return;
    char stamp[32];
    // Without a clock each stamp is 0.000; a time of 1.0166 is written as "1.017 ".
    std::snprintf(stamp, sizeof stamp, "%.3f ", clock_ ? clock_() : 0.0);
    std::string text = stamp + what;
    if (sink_)
        sink_(text);
    // After a write failure only the file is skipped; a sink still receives the later lines.
    if (file_.isOpen() && !failed_) {
        if (std::fprintf(file_.stream(), "%s\n", text.c_str()) < 0 || std::fflush(file_.stream()) != 0) {
            failed_ = true;
            log::error("Trace", "cannot write the trace ", path_, ": ", std::strerror(errno));
        }
    }
}

namespace {
std::string volumeText(float v) {
    char buffer[16];
    // %g drops trailing zeros, so 1.0f is written as 1 and 0.5f as 0.5.
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}
} // namespace

int TracingAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    // The inner call has to come first, because the line contains the id it returns.
    int id = inner_->playEffect(file, loop, pitch, pan, gain);
    trace_.line("sound play " + std::to_string(id) + " loop=" + (loop ? "1 " : "0 ") + file);
    return id;
}
void TracingAudio::stopEffect(int id) {
    inner_->stopEffect(id);
    trace_.line("sound stop " + std::to_string(id));
}
void TracingAudio::pauseAllEffects() {
    inner_->pauseAllEffects();
    trace_.line("sound pause-all");
}
void TracingAudio::resumeAllEffects() {
    inner_->resumeAllEffects();
    trace_.line("sound resume-all");
}
void TracingAudio::stopAllEffects() {
    inner_->stopAllEffects();
    trace_.line("sound stop-all");
}
void TracingAudio::playBackgroundMusic(const std::string& file, bool loop) {
    inner_->playBackgroundMusic(file, loop);
    trace_.line(std::string("music play loop=") + (loop ? "1 " : "0 ") + file);
}
void TracingAudio::stopBackgroundMusic() {
    inner_->stopBackgroundMusic();
    trace_.line("music stop");
}
void TracingAudio::setBackgroundMusicVolume(float volume) {
    inner_->setBackgroundMusicVolume(volume);
    trace_.line("music volume " + volumeText(volume));
}
void TracingAudio::setEffectsVolume(float volume) {
    inner_->setEffectsVolume(volume);
    trace_.line("effects volume " + volumeText(volume));
}

} // namespace eng
