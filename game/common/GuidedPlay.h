#pragma once
// GuidedPlay: the opt-in way of play for the youngest children (--guided; Guided_Play in GameState.h).
// Off, nothing here is used and the game plays by its own rules.
//
// One voice at a time: OneVoiceAtATime wraps the game's Audio. A character voice (any effect that is
// not one of the pack's sound effects) that would start while another voice still plays waits until
// that one ends; praise and reminders that would have to wait longer than kLongestWaitForPraise are
// dropped instead. Sound effects pass at once. A waiting voice belongs to the scene that asked for it:
// it is dropped when that scene goes, and it waits on while that scene is frozen by the pause popup.
// Lengths are read from the pack's MP3 files; a file that cannot be read counts as lasting no time.
// A prompt for the next thing to do cuts short a prompt for the thing the child has just done (the tile
// to tap, as the die lands, cuts short "tap on the die").
// A praise line that would come right after the same one is said as the next line of the praise list.
// While a voice plays the music steps down to kMusicUnderVoice of the volume the game set, and back up
// when the voice ends or is stopped (a duck of the music only: effects keep their volume).
#include "engine/audio/Audio.h"
#include "engine/core/Node.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game {

// True for the pack's voice lines, false for its sound effects.
bool isCharacterVoice(const std::string& file);
// Praise, corrections, giggles and reminders: voices that lose their meaning when they come late.
bool isPassingVoice(const std::string& file);

// The forgiving drags of guided play: a snap distance of a drag game, made 1.5 times as wide when
// guided play is on.
float forgivingSnap(float distance);
// The kitchen's timers for a slower child: a step of the stove's or the fridge's bar, halved when
// guided play is on (twice the time to switch off or to take the tray out).
double slowerWhenGuided(double step);

class OneVoiceAtATime final : public eng::Audio {
  public:
    static constexpr double kLongestWaitForPraise = 3.0;
    static constexpr float kMusicUnderVoice = 0.35f; // about 9 dB down

    // `seconds` tells how long a file plays; `now` the game's clock; `scene` the scene that asks now;
    // `later` runs a call-back after a delay on that scene (stopped with the scene, frozen with it).
    struct Hooks {
        std::function<double(const std::string& file)> seconds;
        std::function<double()> now;
        std::function<eng::Node*()> scene;
        std::function<void(eng::Node* scene, double delay, std::function<void()> call)> later;
    };
    OneVoiceAtATime(std::unique_ptr<eng::Audio> inner, Hooks hooks);
    // The hooks of the running game: the pack's files, the Director's clock and running scene.
    static Hooks gameHooks();

    int playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(int id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void playBackgroundMusic(const std::string& file, bool loop) override {
        inner_->playBackgroundMusic(file, loop);
    }
    void stopBackgroundMusic() override { inner_->stopBackgroundMusic(); }
    bool isBackgroundMusicPlaying() const override { return inner_->isBackgroundMusicPlaying(); }
    // The volume the game asks for; the music plays lower while a voice plays.
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    void setEffectsVolume(float volume) override { inner_->setEffectsVolume(volume); }
    float getEffectsVolume() const override { return inner_->getEffectsVolume(); }

  private:
    struct Waiting {
        int id;
        eng::Node* scene;
        double startsAt;
        double seconds;
        std::string file;
    };
    double voiceEndsAt();
    void start(int id, const std::string& file, float pitch, float pan, float gain, double seconds);
    // The duck: down while a voice plays, up once none does (checked again at every sound call, so a
    // duck whose scene went before its voice ended does not stay down).
    void duckUntilTheVoiceEnds();
    void liftDuckIfNoVoice();
    void applyMusicVolume();
    std::string notThePraiseBefore(const std::string& file);
    void cutShortWhatIsDone(const std::string& file);

    std::unique_ptr<eng::Audio> inner_;
    Hooks hooks_;
    int nextId_ = 1;
    std::map<int, int> innerIds_; // our id → the inner audio's id, once started
    std::vector<Waiting> waiting_;
    int voiceId_ = 0;           // the voice playing (or last played)
    double voiceEnd_ = 0;       // when it ends
    double pausedAt_ = -1;      // effects paused since then (-1: not paused)
    double pausedVoiceEnd_ = 0; // the paused voice's end, held while paused
    float musicVolume_ = 1;     // as the game set it
    bool ducked_ = false;
    std::string lastPraise_; // the last praise said
    std::string voiceFile_;  // the voice playing (or last played)
};

} // namespace game
