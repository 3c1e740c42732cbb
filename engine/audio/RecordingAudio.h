#pragma once
// RecordingAudio: an Audio that plays nothing and writes down every call with its virtual time.
// Tests read the log ("the voice came at 4.0 s"). The game uses it when there is no sound device, or no
// sound is wanted; then it is made silent only: it keeps the volumes and the music's name and writes
// nothing down, so that hours of play cost no memory.
#include "engine/audio/Audio.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace eng {

struct SoundEvent {
    enum class Kind {
        PlayEffect,
        StopEffect,
        PauseAll,
        ResumeAll,
        StopAll,
        PlayMusic,
        StopMusic,
        MusicVolume,
        EffectsVolume
    };
    Kind kind;
    double time = 0;
    std::string file; // effects and music
    int id = 0;       // effects
    bool loop = false;
    float volume = 0; // volume events
};

class RecordingAudio final : public Audio {
  public:
    enum class Keeps { Everything, NoLog };
    explicit RecordingAudio(Keeps keeps = Keeps::Everything) : keepsLog_(keeps == Keeps::Everything) {}
    // Stops (or starts) writing calls down; what was written is dropped.
    void setKeepsLog(bool keeps);

    // The clock that stamps each event; tests hand in the Director's virtual time.
    void setClock(std::function<double()> clock) { clock_ = std::move(clock); }

    int playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(int id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return musicPlaying_; }
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }

    const std::vector<SoundEvent>& events() const { return events_; }
    void clear() { events_.clear(); }
    // Effects started and not stopped (a recording has no notion of a sound's length).
    bool isEffectActive(int id) const { return active_.count(id) > 0; }
    bool isEffectsPaused() const { return paused_; }
    const std::string& musicFile() const { return musicFile_; }
    // How often an effect with this file was played; the times it started.
    int timesPlayed(const std::string& file) const;
    std::vector<double> startTimes(const std::string& file) const;
    // The files of all effects played, in order.
    std::vector<std::string> effectsPlayed() const;

  private:
    void record(SoundEvent event);

    bool keepsLog_;
    std::function<double()> clock_;
    std::vector<SoundEvent> events_;
    std::set<int> active_;
    int nextId_ = 1;
    bool paused_ = false;
    bool musicPlaying_ = false;
    std::string musicFile_;
    float musicVolume_ = 1, effectsVolume_ = 1;
};

} // namespace eng
