#pragma once
// LateAudio: the sound device opened on a thread of its own once the first frame is shown, so that
// the sound libraries and the device (which can take a tenth of a second and more) do not hold the
// first frame back. The splash plays no sound; the first call waits for the opening to end, and a
// call that comes before the opening was started opens the device there and then.
#include "engine/audio/Audio.h"

#include <functional>
#include <future>
#include <memory>

namespace eng {

class LateAudio final : public Audio {
  public:
    using Opener = std::function<std::unique_ptr<Audio>()>;
    explicit LateAudio(Opener open);
    ~LateAudio() override;
    LateAudio(const LateAudio&) = delete;
    LateAudio& operator=(const LateAudio&) = delete;

    // Starts opening the device on its thread (once; later calls do nothing).
    void startOpening();
    // True once the device is open (or could not be, and the sound is silent).
    bool isOpen() const { return inner_ != nullptr; }

    int playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(int id) override { inner().stopEffect(id); }
    void pauseAllEffects() override { inner().pauseAllEffects(); }
    void resumeAllEffects() override { inner().resumeAllEffects(); }
    void stopAllEffects() override { inner().stopAllEffects(); }
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override { inner().stopBackgroundMusic(); }
    bool isBackgroundMusicPlaying() const override { return inner().isBackgroundMusicPlaying(); }
    void setBackgroundMusicVolume(float volume) override { inner().setBackgroundMusicVolume(volume); }
    float getBackgroundMusicVolume() const override { return inner().getBackgroundMusicVolume(); }
    void setEffectsVolume(float volume) override { inner().setEffectsVolume(volume); }
    float getEffectsVolume() const override { return inner().getEffectsVolume(); }

  private:
    Audio& inner() const;

    Opener open_;
    mutable std::future<std::unique_ptr<Audio>> opening_;
    mutable std::unique_ptr<Audio> inner_;
};

} // namespace eng
