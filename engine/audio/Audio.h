#pragma once
// Audio: the sound engine the game talks to.
//
// Effects are played by file name and answer an id. Ids count up and are never handed out twice in a
// process, so a stale id held by a scene stops nothing but its own, long finished, sound. Volumes are
// 0 … 1; a volume of 0 keeps sounds playing silently (background and foreground work by volume).
#include <string>

namespace eng {

class Audio {
  public:
    virtual ~Audio() = default;

    virtual int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                           float gain = 1.0f) = 0;
    virtual void stopEffect(int id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;

    virtual void playBackgroundMusic(const std::string& file, bool loop = true) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;

    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float getBackgroundMusicVolume() const = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float getEffectsVolume() const = 0;
};

} // namespace eng
