/*
 * Opens the real Audio through the opener, on another thread or on first use, and forwards calls
 * to it.
 */
#include "engine/audio/LateAudio.h"

#include "engine/audio/RecordingAudio.h"
#include "engine/core/Threads.h"

namespace eng {

LateAudio::LateAudio(Opener open) : open_(std::move(open)) {}

LateAudio::~LateAudio() {
    if (opening_.valid())
        opening_.wait(); // the device is closed here, on the thread that owns the engine
}

void LateAudio::startOpening() {
    if (inner_ || opening_.valid())
        return;
    if (!kHasThreads) { // opened here and now
        inner();
        return;
    }
    opening_ = std::async(std::launch::async, open_);
}

Audio& LateAudio::inner() const {
    if (!inner_) {
        // get() waits for a running opening and leaves the future invalid; from then on inner_ is
        // what stops a second opening.
        inner_ = opening_.valid() ? opening_.get() : open_();
        // An opener that returns null is replaced by a silent Audio, so callers get a valid
        // reference.
        if (!inner_)
            inner_ = std::make_unique<RecordingAudio>(RecordingAudio::Keeps::NoLog);
    }
    return *inner_;
}

int LateAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    return inner().playEffect(file, loop, pitch, pan, gain);
}

void LateAudio::playBackgroundMusic(const std::string& file, bool loop) {
    inner().playBackgroundMusic(file, loop);
}

} // namespace eng
