#pragma once
// Trace: a time-stamped line for everything a run does that a person could hear or see change, so that
// scripts can check a run against the game's rules. The format is kept stable:
//
//     <seconds with three decimals> <what> <details>
//     0.000 language it               (a run that speaks another language than English)
//     0.000 scene SplashScreen
//     1.017 sound play 3 loop=0 Tap Button.mp3
//     1.400 sound stop 3
//     1.400 sound stop-all            (and pause-all, resume-all)
//     2.000 music play loop=1 Title Music.mp3
//     2.000 music stop
//     2.000 music volume 0            and: effects volume 1
//     2.500 host showMore
//     2.500 random 2864791253
//
// File names come last on their line, so they may hold spaces. Times are the Director's virtual time.
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/core/FileWrite.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace eng {

class TraceWriter {
  public:
    TraceWriter() = default;
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    // Writes to a file (put in place when it closes, see RunFile); lines are flushed as they come. A line
    // that cannot be written (a full disk) is logged once, by the file's name, and the writer stops writing.
    bool open(const std::string& path);
    // Closes the file; false when any line could not be written.
    bool close();
    // True once a line could not be written.
    bool failed() const { return failed_; }
    // Writes to a function instead (tests).
    void setSink(std::function<void(const std::string& line)> sink) { sink_ = std::move(sink); }
    void setClock(std::function<double()> clock) { clock_ = std::move(clock); }
    void line(const std::string& what);
    bool isActive() const { return file_.isOpen() || sink_; }

  private:
    RunFile file_;
    std::string path_;
    bool failed_ = false;
    std::function<void(const std::string&)> sink_;
    std::function<double()> clock_;
};

// An Audio that writes every call to a trace, then hands it on.
class TracingAudio final : public Audio {
  public:
    TracingAudio(std::unique_ptr<Audio> inner, TraceWriter& trace)
        : inner_(std::move(inner)), trace_(trace) {}

    int playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(int id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return inner_->isBackgroundMusicPlaying(); }
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return inner_->getBackgroundMusicVolume(); }
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return inner_->getEffectsVolume(); }
    Audio& inner() { return *inner_; }

  private:
    std::unique_ptr<Audio> inner_;
    TraceWriter& trace_;
};

} // namespace eng
