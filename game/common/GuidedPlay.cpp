/*
 * Sorts sound files into voices and effects, and queues the voices so that they follow one another
 * with the music lowered meanwhile. playEffect gives each request its own id, then plays, queues
 * or drops it; both voice paths end in start(), which sets voiceEnd_, the time that waiting and
 * ducking are reckoned from. The inner audio is never asked whether a voice still sounds: timing
 * rests on file lengths and hooks_.now(). Stopping and pausing therefore have to correct voiceEnd_
 * as well as call the inner audio.
 */
#include "game/common/GuidedPlay.h"

#include "game/app/GameState.h"

#include "engine/app/Engine.h"
#include "engine/audio/Mp3Info.h"
#include "engine/core/Action.h"
#include "engine/core/Assets.h"

#include <algorithm>
#include <map>
#include <set>

namespace game {

namespace {

constexpr float kForgivingSnapFactor = 1.5f;
constexpr double kGuidedTimerPace = 0.5;

// Names match exactly, case and spaces included. An effect left out of this set counts as a voice,
// so it would queue behind other voices and lower the music.
const std::set<std::string>& soundEffects() {
    static const std::set<std::string> effects = {
        "Tap Button.mp3",
        "Other button.mp3",
        "otherbutton.mp3",
        "play button.mp3",
        "dice zoom new.mp3",
        "card tap.mp3",
        "main path tap.mp3",
        "particle.mp3",
        "particle 1.mp3",
        "character run.mp3",
        "object tap.mp3",
        "object put.mp3",
        "wrong object put.mp3",
        "object back to place.mp3",
        "first object complete particle.mp3",
        "second object complete particle.mp3",
        "third object complete particle.mp3",
        "alphabet tap.mp3",
        "alphabet fall.mp3",
        "alphabet collect in bag.mp3",
        "right object tap.mp3",
        "wrong object tap.mp3",
        "tractor.mp3",
        "candy pick.mp3",
        "candy put.mp3",
        "object find.mp3",
        "bush tap.mp3",
        "stone tap.mp3",
        "tree tap.mp3",
        "object match particle.mp3",
        "liquid mixing.mp3",
        "water pour.mp3",
        "syrup pour.mp3",
        "Sugar pour.mp3",
        "flavour pour.mp3",
        "stick pick.mp3",
        "put sound.mp3",
        "door open.mp3",
        "Door close.mp3",
        "stove on off.mp3",
        "Gas stove sound.mp3",
        "Stove Timer.mp3",
        "Pencil.mp3",
    };
    return effects;
}

} // namespace

bool isCharacterVoice(const std::string& file) {
    return !file.empty() && soundEffects().count(file) == 0;
}

// Only these files are subject to the waiting limit in playEffect; other voices wait however long
// the queue is.
bool isPassingVoice(const std::string& file) {
    static const std::set<std::string> passing = {
        // praise
        "awesome.mp3", "good job.mp3", "perfect.mp3", "welldone.mp3", "excellent.mp3", "you doing great.mp3",
        "great.mp3", "Great!! You have found it.mp3", "Great!! Move ahead.mp3",
        // corrections
        "incorrect.mp3", "no no.mp3", "oops.mp3", "oh you newed to try again.mp3", "thats wrong.mp3",
        "uh uyh not that one.mp3", "Please tap on the correct thing.mp3",
        // giggles and reminders
        "tap_1.mp3", "tap_2.mp3", "Its my  turn.mp3"};
    return passing.count(file) > 0;
}

namespace {

// The praise lines that the scenes draw at random.
const std::vector<std::string>& drawnPraise() {
    // The order matters: a repeated line is replaced by the one after it, and the last wraps round
    // to the first.
    static const std::vector<std::string> lines = {
        "awesome.mp3",   "good job.mp3",        "perfect.mp3", "welldone.mp3",
        "excellent.mp3", "you doing great.mp3", "great.mp3",   "Great!! Move ahead.mp3"};
    return lines;
}

// Prompts, and the prompts of what is done once they are due.
const std::map<std::string, std::set<std::string>>& promptsTheyEnd() {
    static const std::map<std::string, std::set<std::string>> ends = {
        {"Tap the shining number.mp3",
         {"Its zuzus turn, Tap on the dice.mp3", "First of all tap on the dice.mp3", "Its my  turn.mp3"}}};
    return ends;
}

bool isDrawnPraise(const std::string& file) {
    return std::count(drawnPraise().begin(), drawnPraise().end(), file) > 0;
}

} // namespace

float forgivingSnap(float distance) {
    return Guided_Play ? distance * kForgivingSnapFactor : distance;
}

double slowerWhenGuided(double step) {
    return Guided_Play ? step * kGuidedTimerPace : step;
}

// musicVolume_ reads inner_, not the parameter, which has been moved from by then; inner_ must
// stay declared before musicVolume_.
OneVoiceAtATime::OneVoiceAtATime(std::unique_ptr<eng::Audio> inner, Hooks hooks)
    : inner_(std::move(inner)), hooks_(std::move(hooks)), musicVolume_(inner_->getBackgroundMusicVolume()) {}

OneVoiceAtATime::Hooks OneVoiceAtATime::gameHooks() {
    Hooks h;
    h.seconds = [](const std::string& file) {
        const std::string path = eng::Engine::get().assets().fullPath(file);
        if (path.empty())
            return 0.0;
        eng::Mp3Info info = eng::readMp3File(path);
        return info.valid ? info.seconds : 0.0;
    };
    h.now = [] { return eng::Engine::get().director().getTime(); };
    h.scene = []() -> eng::Node* { return eng::Engine::get().director().getRunningScene(); };
    h.later = [](eng::Node* scene, double delay, std::function<void()> call) {
        scene->runAction(eng::seq({eng::delay(delay), eng::call(std::move(call))}));
    };
    return h;
}

// Gives the time at which the whole queue is finished, and removes stale entries on the way. With
// the current voice ending at 10 and one waiting to start at 10 for 2 s, the result is 12.
double OneVoiceAtATime::voiceEndsAt() {
    // A voice waiting for a scene that has gone will never play.
    eng::Node* scene = hooks_.scene();
    waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(),
                                  [scene](const Waiting& w) { return w.scene != scene; }),
                   waiting_.end());
    double end = voiceEnd_;
    for (const Waiting& w : waiting_)
        end = std::max(end, w.startsAt + w.seconds);
    return end;
}

// Swaps a praise line that would follow itself: "great.mp3" asked after "great.mp3" becomes
// "Great!! Move ahead.mp3". Files outside the praise list come back unchanged.
std::string OneVoiceAtATime::notThePraiseBefore(const std::string& file) {
    const auto& lines = drawnPraise();
    auto it = std::find(lines.begin(), lines.end(), file);
    if (it == lines.end())
        return file;
    // The praise before this one: the last that waits to be said (in the scene still running), else
    // the last that was.
    voiceEndsAt(); // lets go of the voices of a scene that has gone
    std::string before = lastPraise_;
    for (const Waiting& w : waiting_)
        if (isDrawnPraise(w.file))
            before = w.file;
    if (file == before)
        it = std::next(it) == lines.end() ? lines.begin() : std::next(it);
    return *it;
}

int OneVoiceAtATime::playEffect(const std::string& asked, bool loop, float pitch, float pan, float gain) {
    const int id = nextId_++;
    liftDuckIfNoVoice();
    const std::string file = notThePraiseBefore(asked);
    // A looping sound passes straight through even if its file is a voice, so it neither waits nor
    // moves voiceEnd_.
    if (loop || !isCharacterVoice(file)) {
        innerIds_[id] = inner_->playEffect(file, loop, pitch, pan, gain);
        return id;
    }
    // Must come before the wait is worked out, since it can end the current voice and shorten the
    // queue.
    cutShortWhatIsDone(file);
    const double now = hooks_.now();
    const double seconds = hooks_.seconds(file);
    const double wait = voiceEndsAt() - now;
    if (wait <= 0) {
        start(id, file, pitch, pan, gain, seconds);
        return id;
    }
    // With 4 s still to wait a praise line is dropped; with exactly 3 s it is queued.
    if (isPassingVoice(file) && wait > kLongestWaitForPraise)
        return id; // dropped: an id that stops nothing
    eng::Node* scene = hooks_.scene();
    if (!scene)
        return id;
    // The start time is the end of everything queued so far, so voices play in the order they were
    // asked for.
    waiting_.push_back({id, scene, now + wait, seconds, file});
    hooks_.later(scene, wait, [this, id, file, pitch, pan, gain] {
        auto it =
            std::find_if(waiting_.begin(), waiting_.end(), [id](const Waiting& w) { return w.id == id; });
        if (it == waiting_.end())
            return; // stopped while it waited
        // Copied first, because erasing the entry invalidates the iterator.
        const double length = it->seconds;
        waiting_.erase(it);
        start(id, file, pitch, pan, gain, length);
    });
    return id;
}

// Praise is recorded here rather than when asked for, so a line dropped or stopped while waiting
// does not count as said. voiceEnd_ must be set before the duck, which reads it.
void OneVoiceAtATime::start(int id, const std::string& file, float pitch, float pan, float gain,
                            double seconds) {
    innerIds_[id] = inner_->playEffect(file, false, pitch, pan, gain);
    voiceId_ = id;
    voiceFile_ = file;
    if (isDrawnPraise(file))
        lastPraise_ = file;
    voiceEnd_ = hooks_.now() + seconds;
    duckUntilTheVoiceEnds();
}

void OneVoiceAtATime::cutShortWhatIsDone(const std::string& file) {
    auto it = promptsTheyEnd().find(file);
    if (it == promptsTheyEnd().end())
        return;
    const std::set<std::string>& done = it->second;
    waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(),
                                  [&done](const Waiting& w) { return done.count(w.file) > 0; }),
                   waiting_.end());
    // voiceFile_ keeps its name after the voice has finished, hence the check on the end time.
    if (done.count(voiceFile_) && voiceEnd_ > hooks_.now())
        stopEffect(voiceId_);
}

void OneVoiceAtATime::setBackgroundMusicVolume(float volume) {
    musicVolume_ = volume;
    applyMusicVolume();
}

void OneVoiceAtATime::applyMusicVolume() {
    inner_->setBackgroundMusicVolume(ducked_ ? musicVolume_ * kMusicUnderVoice : musicVolume_);
}

void OneVoiceAtATime::duckUntilTheVoiceEnds() {
    const double now = hooks_.now();
    if (voiceEnd_ <= now)
        return;
    if (!ducked_) {
        ducked_ = true;
        applyMusicVolume();
    }
    // A voice that comes after this one moves the end on; this call then finds a voice still playing.
    if (eng::Node* scene = hooks_.scene())
        hooks_.later(scene, voiceEnd_ - now, [this] { liftDuckIfNoVoice(); });
}

// The small tolerance lets the call scheduled for the voice's end succeed when rounding puts the
// clock just short of voiceEnd_.
void OneVoiceAtATime::liftDuckIfNoVoice() {
    if (!ducked_ || voiceEnd_ > hooks_.now() + 1e-9)
        return;
    ducked_ = false;
    applyMusicVolume();
}

// A waiting voice has no inner id yet, so removing its entry is enough: its scheduled call then
// finds nothing to start. Unknown ids are ignored.
void OneVoiceAtATime::stopEffect(int id) {
    waiting_.erase(
        std::remove_if(waiting_.begin(), waiting_.end(), [id](const Waiting& w) { return w.id == id; }),
        waiting_.end());
    auto it = innerIds_.find(id);
    if (it == innerIds_.end())
        return;
    inner_->stopEffect(it->second);
    innerIds_.erase(it);
    // The minimum keeps an end already past from being moved forward to now.
    if (id == voiceId_)
        voiceEnd_ = std::min(voiceEnd_, hooks_.now());
    liftDuckIfNoVoice();
}

void OneVoiceAtATime::pauseAllEffects() {
    inner_->pauseAllEffects();
    // A second pause keeps the first one's saved times.
    if (pausedAt_ >= 0)
        return;
    // While the game is frozen, the paused voice does not hold the next one (the pause popup's own).
    pausedAt_ = hooks_.now();
    pausedVoiceEnd_ = voiceEnd_;
    voiceEnd_ = std::min(voiceEnd_, pausedAt_);
    liftDuckIfNoVoice();
}

void OneVoiceAtATime::resumeAllEffects() {
    inner_->resumeAllEffects();
    if (pausedAt_ < 0)
        return;
    // Paused at 10 with a voice due to end at 13 and resumed at 15, the voice now ends at 18, and
    // a voice waiting for 13 starts at 18. The maximum keeps the later end of a voice begun during
    // the pause.
    const double frozen = hooks_.now() - pausedAt_;
    voiceEnd_ = std::max(voiceEnd_, pausedVoiceEnd_ + frozen);
    for (Waiting& w : waiting_)
        w.startsAt += frozen;
    pausedAt_ = -1;
    duckUntilTheVoiceEnds();
}

void OneVoiceAtATime::stopAllEffects() {
    inner_->stopAllEffects();
    waiting_.clear();
    innerIds_.clear();
    voiceEnd_ = std::min(voiceEnd_, hooks_.now());
    // Keeps a later resume from bringing back the remaining time of a voice stopped during the
    // pause.
    pausedVoiceEnd_ = voiceEnd_;
    liftDuckIfNoVoice();
}

} // namespace game
