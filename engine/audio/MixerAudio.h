#pragma once
// MixerAudio: the sound engine on SDL_mixer, for the desktop.
//
// Effects are decoded into memory once per file name and played on mixer channels; music is streamed.
// MP3, OGG and WAV load. File names are bare names of the asset pack (or absolute paths).
//
// Rules:
// - Every playEffect answers a new id (1, 2, 3, … in the process's order of calls), also when the file
//   is missing or no channel is free. An id stays tied to its own sound: once that sound is stopped or
//   has finished and its channel plays another one, stopping the old id does nothing.
// - A missing or undecodable file plays nothing and is reported once per name.
// - Volumes are 0 … 1; at 0 sounds go on playing silently. Pausing affects the effects playing at that
//   moment; effects started while paused play.
// - Only one MixerAudio may be open at a time (SDL_mixer has one device).
//
// createSystemAudio() opens the device and falls back to a silent RecordingAudio, with one log line,
// when there is none.
#include "engine/audio/Audio.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

// Which effect id plays on which mixer channel. Pure bookkeeping, so that the rule "a stale id stops
// nothing" holds whatever the device does.
class EffectChannels {
  public:
    explicit EffectChannels(int channels = 0) { resize(channels); }
    // Grows or shrinks the table; ids on removed channels become stale.
    void resize(int channels);
    int size() const { return static_cast<int>(owners_.size()); }
    // The next id, now owning `channel` (-1: a sound that plays nowhere, the id is still new).
    int start(int channel);
    // The channel the id's sound owns, or -1 when the id is stale or unknown.
    int channelOf(int id) const;
    // The id owning the channel, or 0.
    int ownerOf(int channel) const;
    void release(int channel);
    void releaseAll();

  private:
    std::vector<int> owners_;
    int nextId_ = 1;
};

class MixerAudio final : public Audio {
  public:
    // Opens the default sound device; null when it cannot be opened (the reason goes to `error`).
    static std::unique_ptr<MixerAudio> open(std::string* error = nullptr);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // pitch is not supported (the game plays everything at 1); pan is -1 … 1, gain 0 … 1.
    int playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(int id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;

    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }

    // True while the id's sound plays or is paused (not once it has finished or was stopped).
    bool isEffectPlaying(int id) const;
    // Decoded effects kept in memory, and their size in bytes. Beyond the budget (16 MB by default),
    // effects that are not playing are dropped, least recently played first, and decoded again when
    // next played.
    size_t cachedEffects() const;
    size_t cachedBytes() const;
    void setCacheBudget(size_t bytes);

  private:
    struct Impl;
    MixerAudio();
    int freeChannel();
    void applyVolume(int channel);

    std::unique_ptr<Impl> impl_;
    EffectChannels channels_;
    float musicVolume_ = 1, effectsVolume_ = 1;
};

// The sound engine of the desktop: the mixer, or a silent recording one when there is no device.
std::unique_ptr<Audio> createSystemAudio();

} // namespace eng
