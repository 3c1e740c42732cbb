/*
 * Stands in for a sound device by keeping its state in plain members and, while the log is on,
 * adding one event per call. Each playing, stopping, pausing or volume call updates the state
 * first and then goes through record(), the one place that stamps and stores events. The queries
 * at the end scan that log, so they find nothing while it is off, whereas volumes, music state and
 * the pause flag stay current either way.
 */
#include "engine/audio/RecordingAudio.h"

#include <algorithm>

namespace eng {

void RecordingAudio::setKeepsLog(bool keeps) {
    keepsLog_ = keeps;
    events_.clear();
    // clear() alone keeps the vector's capacity; this asks for that memory back as well.
    events_.shrink_to_fit();
    active_.clear();
}

void RecordingAudio::record(SoundEvent event) {
    if (!keepsLog_)
        return;
    // Replaces the 0 that callers pass as the time. With no clock set, every event is stamped 0.
    event.time = clock_ ? clock_() : 0.0;
    events_.push_back(std::move(event));
}

int RecordingAudio::playEffect(const std::string& file, bool loop, float, float, float) {
    // Ids count up from 1 even without a log, so a caller still gets a different id for each
    // effect.
    int id = nextId_++;
    if (keepsLog_)
        active_.insert(id);
    record({SoundEvent::Kind::PlayEffect, 0, file, id, loop, 0});
    return id;
}

void RecordingAudio::stopEffect(int id) {
    // An id that is unknown or already stopped is ignored here, but the call is still logged.
    active_.erase(id);
    record({SoundEvent::Kind::StopEffect, 0, "", id, false, 0});
}

void RecordingAudio::pauseAllEffects() {
    paused_ = true;
    record({SoundEvent::Kind::PauseAll, 0, "", 0, false, 0});
}

void RecordingAudio::resumeAllEffects() {
    paused_ = false;
    record({SoundEvent::Kind::ResumeAll, 0, "", 0, false, 0});
}

void RecordingAudio::stopAllEffects() {
    active_.clear();
    record({SoundEvent::Kind::StopAll, 0, "", 0, false, 0});
}

void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop) {
    musicPlaying_ = true;
    musicFile_ = file;
    record({SoundEvent::Kind::PlayMusic, 0, file, 0, loop, 0});
}

void RecordingAudio::stopBackgroundMusic() {
    // musicFile_ is left alone, so musicFile() still names the last music after it stops.
    musicPlaying_ = false;
    record({SoundEvent::Kind::StopMusic, 0, "", 0, false, 0});
}

void RecordingAudio::setBackgroundMusicVolume(float volume) {
    // The log gets the clamped value: a request for 1.5 is kept and recorded as 1.0.
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    record({SoundEvent::Kind::MusicVolume, 0, "", 0, false, musicVolume_});
}

void RecordingAudio::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    record({SoundEvent::Kind::EffectsVolume, 0, "", 0, false, effectsVolume_});
}

int RecordingAudio::timesPlayed(const std::string& file) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const SoundEvent& e) {
        return e.kind == SoundEvent::Kind::PlayEffect && e.file == file;
    }));
}

std::vector<double> RecordingAudio::startTimes(const std::string& file) const {
    std::vector<double> times;
    for (const auto& e : events_) {
        if (e.kind == SoundEvent::Kind::PlayEffect && e.file == file)
            times.push_back(e.time);
    }
    return times;
}

std::vector<std::string> RecordingAudio::effectsPlayed() const {
    std::vector<std::string> files;
    for (const auto& e : events_) {
        if (e.kind == SoundEvent::Kind::PlayEffect)
            files.push_back(e.file);
    }
    return files;
}

} // namespace eng
