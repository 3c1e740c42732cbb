/*
 * Plays effects and music through SDL_mixer, with a silent Audio as the fallback when no device
 * opens. An effect's name is resolved to a path, decoded into a cache with a byte budget, and
 * played on a free channel; the returned id stays tied to that channel until it is stopped or
 * reused. Impl holds the cache, the current music and the per-channel lists, which must grow
 * together with the channel table. MixerAudio::open brings up the library, SDL audio, the decoders
 * and the device in that order, and the destructor takes them down in reverse.
 */
#include "engine/audio/MixerAudio.h"

#include "engine/audio/MixerLibrary.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/Assets.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace eng {

namespace {

// The channel count starts here and doubles while all are busy: 32, 64, 128, then 256 at most (see
// freeChannel).
constexpr int kFirstChannels = 32;
constexpr int kMostChannels = 256;
// Decoded voices are large (about 170 KB a second): 16 MB holds some 90 seconds of them, the sounds of
// a few scenes, and keeps a long play within its memory.
constexpr size_t kDefaultCacheBudget = 16u * 1024 * 1024;

// NaN and infinities become 0, because clamp would let a NaN through to lround; 1.5 becomes 1 and
// -0.2 becomes 0.
float unitVolume(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

// Maps 0 … 1 to the mixer's 0 … 128, so 0.5 gives 64.
int mixerVolume(float unit) {
    return static_cast<int>(std::lround(unitVolume(unit) * MIX_MAX_VOLUME));
}

// The file is read whole (within the bound of a sound file) and decoded from memory: a file that is
// not a regular one is never opened, and the mixer never holds a file open.
Mix_Chunk* decodeEffect(const std::string& path, std::string& error) {
    std::string bytes;
    if (!readOutsideFile(path, FileKind::Sound, bytes, error))
        return nullptr;
    // The stream only borrows the memory of `bytes`, so it is closed before the string goes out of
    // scope. Failures from here on leave `error` empty, and chunkFor then takes the reason from
    // Mix_GetError.
    SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!memory)
        return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(memory, SDL_FALSE);
    SDL_RWclose(memory);
    return chunk;
}

// Music is streamed as it plays, from a file that was checked like every other; the stream owns it.
Mix_Music* openMusic(const std::string& path, std::string& error) {
    SDL_RWops* stream = openOutsideStream(path, FileKind::Music, error);
    if (!stream)
        return nullptr;
    // SDL_TRUE hands the stream over to the mixer, so it must not be closed here as well.
    Mix_Music* music = Mix_LoadMUS_RW(stream, SDL_TRUE);
    if (!music)
        error = Mix_GetError();
    return music;
}

// Without a current Services the name itself serves as the path. Callers take an empty result to
// mean that the file is missing.
std::string resolve(const std::string& name) {
    if (Services* engine = Services::current())
        return engine->assets().fullPath(name);
    return name;
}

} // namespace

// ---- effect ids -----------------------------------------------------------------------------------

void EffectChannels::resize(int channels) {
    // Added slots hold 0, the mark of a channel without an owner.
    owners_.resize(static_cast<size_t>(std::max(0, channels)), 0);
}

// An id is used up even for channel -1, so a sound that could not play still gets an id of its own
// that matches no channel. Taking over a channel overwrites its old owner, and the old id then
// finds nothing.
int EffectChannels::start(int channel) {
    int id = nextId_++;
    if (channel >= 0 && channel < size())
        owners_[channel] = id;
    return id;
}

int EffectChannels::channelOf(int id) const {
    // Without this check, looking up id 0 would match the first channel without an owner.
    if (id <= 0)
        return -1;
    auto it = std::find(owners_.begin(), owners_.end(), id);
    return it == owners_.end() ? -1 : static_cast<int>(it - owners_.begin());
}

int EffectChannels::ownerOf(int channel) const {
    return channel >= 0 && channel < size() ? owners_[channel] : 0;
}

void EffectChannels::release(int channel) {
    if (channel >= 0 && channel < size())
        owners_[channel] = 0;
}

void EffectChannels::releaseAll() {
    std::fill(owners_.begin(), owners_.end(), 0);
}

// ---- the mixer ------------------------------------------------------------------------------------

struct MixerAudio::Impl {
    struct Sound {
        Mix_Chunk* chunk = nullptr; // null: missing or undecodable (reported once)
        uint64_t lastUse = 0;
    };
    // Keyed by the name the game asked for, not by the resolved path.
    std::unordered_map<std::string, Sound> sounds;
    // Sum of `alen` over the cached chunks; inserting and evicting must both keep it in step.
    size_t bytes = 0;
    size_t budget = kDefaultCacheBudget;
    uint64_t uses = 0;
    std::vector<std::string> channelFile; // what each channel played last
    std::vector<float> channelGain;
    std::vector<float> channelPan;
    Mix_Music* music = nullptr;
    std::unordered_set<std::string> musicReported;
    bool reportedFull = false;

    ~Impl() {
        // Everything is halted before anything is freed, so that no channel is still reading a
        // chunk when its memory goes.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        if (music)
            Mix_FreeMusic(music);
        for (auto& entry : sounds) {
            if (entry.second.chunk)
                Mix_FreeChunk(entry.second.chunk);
        }
    }

    // A channel's file name outlives its sound, so the name counts only while the channel is
    // playing. A paused channel counts as playing too.
    bool inUse(const std::string& file) const {
        for (size_t c = 0; c < channelFile.size(); ++c) {
            if (channelFile[c] == file && Mix_Playing(static_cast<int>(c)))
                return true;
        }
        return false;
    }

    // Evicts the least recently used idle sounds until the cache fits the budget. With a 16 MB
    // budget and 18 MB cached, dropping an idle 3 MB sound leaves 15 MB and ends the loop. Sounds
    // being played and `keep` are passed over, so the cache may stay above the budget when nothing
    // else is left. Entries with a null chunk stay, which keeps their warning from being repeated.
    void trimCache(const std::string& keep) {
        while (bytes > budget) {
            auto oldest = sounds.end();
            for (auto it = sounds.begin(); it != sounds.end(); ++it) {
                if (!it->second.chunk || it->first == keep || inUse(it->first))
                    continue;
                if (oldest == sounds.end() || it->second.lastUse < oldest->second.lastUse)
                    oldest = it;
            }
            if (oldest == sounds.end())
                return;
            bytes -= oldest->second.chunk->alen;
            Mix_FreeChunk(oldest->second.chunk);
            sounds.erase(oldest);
        }
    }

    Mix_Chunk* chunkFor(const std::string& file) {
        auto it = sounds.find(file);
        if (it == sounds.end()) {
            Sound sound;
            std::string path = resolve(file), error;
            if (path.empty())
                log::warn("Audio", "missing sound ", file.empty() ? "(no name)" : file, "; it plays silent");
            else if (!(sound.chunk = decodeEffect(path, error)))
                log::warn("Audio", "unreadable sound ", file, " (", error.empty() ? Mix_GetError() : error,
                          "); it plays silent");
            if (sound.chunk)
                bytes += sound.chunk->alen;
            // A failed sound is stored as well, with a null chunk, so later calls neither read the
            // file nor warn again.
            it = sounds.emplace(file, sound).first;
            // The new sound still has lastUse 0 and would be the first to go, hence its name as
            // `keep`. Erasing other entries leaves `it` valid.
            trimCache(file);
        }
        it->second.lastUse = ++uses;
        return it->second.chunk;
    }
};

MixerAudio::MixerAudio() : impl_(std::make_unique<Impl>()) {}

std::unique_ptr<MixerAudio> MixerAudio::open(std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return nullptr;
    };
    std::string problem;
    if (!mixerLibraryReady(&problem))
        return fail(problem);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return fail(std::string("SDL audio: ") + SDL_GetError());
    int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
    int formats = Mix_Init(wanted);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // The message is copied before the teardown calls, which could replace the mixer's last
        // error.
        std::string why = std::string("no sound device: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(why);
    }
    if ((formats & wanted) != wanted)
        log::warn("Audio", (formats & MIX_INIT_MP3) ? "" : "MP3 ", (formats & MIX_INIT_OGG) ? "" : "OGG ",
                  "decoding is not available; such sounds play silent");
    // The object is created only once the device is open, so its destructor can close everything
    // without checking.
    std::unique_ptr<MixerAudio> audio(new MixerAudio());
    int channels = Mix_AllocateChannels(kFirstChannels);
    audio->channels_.resize(channels);
    audio->impl_->channelFile.resize(channels);
    audio->impl_->channelGain.resize(channels, 1);
    audio->impl_->channelPan.resize(channels, 0);
    Mix_VolumeMusic(MIX_MAX_VOLUME);
    return audio;
}

MixerAudio::~MixerAudio() {
    // Chunks and music have to be freed while the mixer is still open, so Impl goes first.
    impl_.reset();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The first pass looks for an idle channel and, if there is none, doubles the table; the second
// pass looks again. With 32 busy channels the table grows to 64 and channel 32 is returned. With
// 256 busy channels the result is -1.
int MixerAudio::freeChannel() {
    for (int pass = 0; pass < 2; ++pass) {
        for (int c = 0; c < channels_.size(); ++c) {
            if (!Mix_Playing(c))
                return c;
        }
        int more = std::min(kMostChannels, channels_.size() * 2);
        if (more <= channels_.size())
            break;
        more = Mix_AllocateChannels(more);
        channels_.resize(more);
        impl_->channelFile.resize(more);
        impl_->channelGain.resize(more, 1);
        impl_->channelPan.resize(more, 0);
    }
    return -1;
}

void MixerAudio::applyVolume(int channel) {
    // The two factors multiply: effects volume 0.5 with gain 0.5 gives 0.25, which is 32 for the
    // mixer.
    Mix_Volume(channel, mixerVolume(effectsVolume_ * impl_->channelGain[channel]));
}

int MixerAudio::playEffect(const std::string& file, bool loop, float /*pitch*/, float pan, float gain) {
    Mix_Chunk* chunk = impl_->chunkFor(file);
    // A sound without a chunk still gets a fresh id, so the caller needs no special case and
    // stopping that id does nothing.
    if (!chunk)
        return channels_.start(-1);
    int channel = freeChannel();
    if (channel < 0) {
        // The full mixer is logged once in the life of this object, not for each sound dropped.
        if (!impl_->reportedFull)
            log::warn("Audio", "all ", channels_.size(), " sound channels are busy; ", file,
                      " is not played");
        impl_->reportedFull = true;
        return channels_.start(-1);
    }
    impl_->channelGain[channel] = unitVolume(gain);
    applyVolume(channel);
    // A pan that is not finite counts as centre. For 0.5 the left side gets 128 (127.5 rounded)
    // and the right side 255.
    float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    if (p != impl_->channelPan[channel]) {
        // Full on the near side, fading on the far one; (255, 255) switches panning off.
        auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 - p)));
        auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 + p)));
        Mix_SetPanning(channel, left, right);
        impl_->channelPan[channel] = p;
    }
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        log::warn("Audio", "cannot play ", file, ": ", Mix_GetError());
        return channels_.start(-1);
    }
    // Recorded only after the sound has started; from here on inUse protects its chunk from
    // eviction.
    impl_->channelFile[channel] = file;
    return channels_.start(channel);
}

// A finished sound keeps its channel until reuse, so halting it then changes nothing. Releasing
// the channel makes a second stop of the same id do nothing.
void MixerAudio::stopEffect(int id) {
    int channel = channels_.channelOf(id);
    if (channel < 0)
        return;
    Mix_HaltChannel(channel);
    channels_.release(channel);
}

void MixerAudio::pauseAllEffects() {
    // -1 means all channels. Owners are kept, so a paused effect can still be stopped by its id,
    // and freeChannel does not hand out its channel.
    Mix_Pause(-1);
}

void MixerAudio::resumeAllEffects() {
    Mix_Resume(-1);
}

void MixerAudio::stopAllEffects() {
    Mix_HaltChannel(-1);
    channels_.releaseAll();
}

bool MixerAudio::isEffectPlaying(int id) const {
    int channel = channels_.channelOf(id);
    // Owning a channel is not enough, because the id stays there after the sound has ended.
    return channel >= 0 && Mix_Playing(channel);
}

size_t MixerAudio::cachedEffects() const {
    return static_cast<size_t>(
        std::count_if(impl_->sounds.begin(), impl_->sounds.end(),
                      [](const auto& entry) { return entry.second.chunk != nullptr; }));
}

size_t MixerAudio::cachedBytes() const {
    return impl_->bytes;
}

void MixerAudio::setCacheBudget(size_t bytes) {
    impl_->budget = bytes;
    // A smaller budget takes effect at once, except for sounds that are still playing.
    impl_->trimCache("");
}

void MixerAudio::setEffectsVolume(float volume) {
    effectsVolume_ = unitVolume(volume);
    // Applied to the idle channels too; each keeps its own gain, so sounds already playing change
    // in proportion.
    for (int c = 0; c < channels_.size(); ++c)
        applyVolume(c);
}

// ---- music ----------------------------------------------------------------------------------------

void MixerAudio::playBackgroundMusic(const std::string& file, bool loop) {
    // The old piece stops before the new one is looked up, so a missing or unreadable file leaves
    // silence.
    stopBackgroundMusic();
    std::string path = resolve(file), error;
    if (!path.empty())
        impl_->music = openMusic(path, error);
    if (!impl_->music) {
        // insert() reports true only for a name not yet in the set, which limits the warning to
        // one per file.
        if (impl_->musicReported.insert(file).second)
            log::warn("Audio", path.empty() ? "missing music " : "unreadable music ",
                      file.empty() ? "(no name)" : file, path.empty() ? "" : " (" + error + ")",
                      "; no music plays");
        return;
    }
    if (Mix_PlayMusic(impl_->music, loop ? -1 : 0) != 0)
        log::warn("Audio", "cannot play music ", file, ": ", Mix_GetError());
}

void MixerAudio::stopBackgroundMusic() {
    // The music is halted before it is freed, and the pointer is cleared so that neither a second
    // stop nor Impl's destructor frees it again.
    Mix_HaltMusic();
    if (impl_->music) {
        Mix_FreeMusic(impl_->music);
        impl_->music = nullptr;
    }
}

bool MixerAudio::isBackgroundMusicPlaying() const {
    return impl_->music && Mix_PlayingMusic();
}

void MixerAudio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = unitVolume(volume);
    Mix_VolumeMusic(mixerVolume(musicVolume_));
}

// ---- choosing a back end --------------------------------------------------------------------------

std::unique_ptr<Audio> createSystemAudio() {
    std::string error;
    // The result is never null: when the mixer cannot open, the reason is logged and a silent
    // Audio that keeps no log takes its place.
    if (std::unique_ptr<MixerAudio> mixer = MixerAudio::open(&error))
        return mixer;
    log::warn("Audio", error, "; the game runs silent");
    return std::make_unique<RecordingAudio>(RecordingAudio::Keeps::NoLog);
}

} // namespace eng
