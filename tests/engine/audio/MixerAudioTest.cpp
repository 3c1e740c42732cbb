// The mixer back end: effect ids that never stop another sound, missing files, volumes, pausing and
// music. The device tests run on SDL's dummy driver (set by ./test), which plays in real time; they are
// skipped when no device opens. The id bookkeeping is also tested on its own.
#include "engine/audio/MixerAudio.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace eng;

// Checks the sound back end at two levels: first the table that ties effect ids to channels, on
// its own, then a MixerAudio opened on whatever device SDL offers. For the second, the fixture
// writes its own tones into a temporary folder and builds an Engine on that folder, so the tests
// can name the files without a path. Sound runs in real time, so the 8 second tone serves where
// something must still be playing and the 40 ms one where it must end by itself. Tests that count
// log lines swap the log sink and put the old one back before they assert.
TEST(EffectChannels, IdsCountUpAndAStaleIdOwnsNothing) {
    EffectChannels table(2);
    int first = table.start(0);
    int nowhere = table.start(-1);
    int second = table.start(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(nowhere, 2);
    EXPECT_EQ(second, 3);
    EXPECT_EQ(table.channelOf(first), 0);
    EXPECT_EQ(table.channelOf(nowhere), -1);

    // Channel 0 is taken over by a new sound: the old id is stale.
    int third = table.start(0);
    EXPECT_EQ(table.channelOf(first), -1);
    EXPECT_EQ(table.channelOf(third), 0);
    table.release(0);
    EXPECT_EQ(table.channelOf(third), -1);
    // Ids 1 to 4 are used up by now, and releasing a channel does not give its id back, so the
    // next one is 5.
    EXPECT_EQ(table.start(0), 5);

    for (int bogus : {0, -7, 999})
        EXPECT_EQ(table.channelOf(bogus), -1);
    // Shrinking to one channel takes away channel 1, where the second sound was, so its id must
    // stop resolving.
    table.resize(1);
    EXPECT_EQ(table.channelOf(second), -1);
    table.releaseAll();
    // An owner of 0 means nobody, which works because ids start at 1. Channel 5 lies outside the
    // table and gets the same answer.
    EXPECT_EQ(table.ownerOf(0), 0);
    EXPECT_EQ(table.ownerOf(5), 0);
}

// A 16-bit mono WAV of a 440 Hz tone.
void writeTone(const std::string& path, int milliseconds) {
    const uint32_t rate = 22050;
    // 40 ms gives 882 samples and 8000 ms gives 176400. The product is formed in 32 bits before
    // the division, which holds for tones up to about 194 seconds.
    const uint32_t samples = rate * static_cast<uint32_t>(milliseconds) / 1000;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own field and the tag before it: 36 header bytes plus two per
    // sample, so 1800 for the 40 ms tone, whose file is 1808 bytes long.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    // Bytes per second, then bytes per sample frame, then bits per sample; the three must agree
    // for 16-bit mono.
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    // The sine is negative half of the time, so each value goes through int16_t first: converting
    // a negative double straight to an unsigned type is undefined.
    for (uint32_t i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 2 * 3.14159265 * 440 / rate))));
}

// Polls every 5 ms and gives up after about the given time, so a sound that never ends fails the
// test and does not hang it.
bool waitUntil(const std::function<bool()>& done, int milliseconds = 3000) {
    for (int waited = 0; waited < milliseconds; waited += 5) {
        if (done())
            return true;
        SDL_Delay(5);
    }
    // One more look after the last sleep, so a condition that came true during it still counts.
    return done();
}

class MixerAudioTest : public testing::Test {
  protected:
    void SetUp() override {
        // One folder per test and process: ctest runs the tests side by side.
        folder = testing::TempDir() + "mixer-audio-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                 std::to_string(::getpid());
        std::filesystem::create_directories(folder + "/sounds");
        writeTone(folder + "/sounds/blip.wav", 40);
        writeTone(folder + "/sounds/long.wav", 8000);
        std::ofstream(folder + "/sounds/broken.mp3") << "not a sound at all";
        EngineConfig config;
        config.assetDir = folder;
        engine = std::make_unique<Engine>(std::move(config));
        std::string error;
        audio = MixerAudio::open(&error);
        // A skip in SetUp keeps the test body from running, so the tests use the audio without
        // checking it for null. TearDown still runs and removes the folder.
        if (!audio)
            GTEST_SKIP() << "no sound device here: " << error;
    }
    void TearDown() override {
        // The audio closes first, while the engine it was opened under and the files it may be
        // playing from are still there.
        audio.reset();
        engine.reset();
        std::filesystem::remove_all(folder);
    }

    std::string folder;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<MixerAudio> audio;
};

TEST_F(MixerAudioTest, AnIdOfAStoppedOrFinishedSoundStopsNothingElse) {
    // Stopped: the next sound takes the freed channel; the old id leaves it alone.
    int stopped = audio->playEffect("long.wav", false, 1, 0, 1);
    audio->stopEffect(stopped);
    EXPECT_FALSE(audio->isEffectPlaying(stopped));
    int next = audio->playEffect("long.wav", false, 1, 0, 1);
    // The id grows even though the channel is used again; that difference is what makes the old id
    // recognisable as stale.
    EXPECT_GT(next, stopped);
    audio->stopEffect(stopped);
    EXPECT_TRUE(audio->isEffectPlaying(next));

    // Finished: the same on the channel the short sound played on.
    audio->stopAllEffects();
    int finished = audio->playEffect("blip.wav", false, 1, 0, 1);
    // Nobody stops this sound, so its id has to go stale through the sound's own end.
    ASSERT_TRUE(waitUntil([&] { return !audio->isEffectPlaying(finished); }));
    // Looped, so it cannot run out before the checks and pass for a sound that was stopped by the
    // old id.
    int after = audio->playEffect("long.wav", true, 1, 0, 1);
    audio->stopEffect(finished);
    EXPECT_TRUE(audio->isEffectPlaying(after));
    audio->stopEffect(after);
    EXPECT_FALSE(audio->isEffectPlaying(after));
}

TEST_F(MixerAudioTest, MissingOrBrokenFilesPlaySilentWithOneLineEachAndStillGetIds) {
    std::vector<std::string> lines;
    // The sink writes into a local vector, so it must be taken out again before this function
    // returns.
    log::Sink previous =
        log::setSink([&](LogLevel, const std::string&, const std::string& m) { lines.push_back(m); });
    int a = audio->playEffect("nothing.mp3", false, 1, 0, 1);
    int b = audio->playEffect("nothing.mp3", false, 1, 0, 1);
    int c = audio->playEffect("broken.mp3", false, 1, 0, 1);
    audio->playEffect("broken.mp3", false, 1, 0, 1);
    audio->playEffect("", false, 1, 0, 1);
    audio->playBackgroundMusic("no music.mp3", true);
    audio->playBackgroundMusic("no music.mp3", true);
    log::setSink(previous);

    EXPECT_TRUE(a > 0 && b > a && c > b);
    EXPECT_FALSE(audio->isEffectPlaying(a));
    audio->stopEffect(a);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // Seven calls, four lines: one for each missing or broken name however often it is played, and
    // one for the empty name, which is lines[2].
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("nothing.mp3"), std::string::npos);
    EXPECT_NE(lines[1].find("broken.mp3"), std::string::npos);
    EXPECT_NE(lines[3].find("no music.mp3"), std::string::npos);
}

// A sound or music file that is a FIFO or a link to an endless device is refused at once: silence, one
// line each, and no memory spent on it.
TEST_F(MixerAudioTest, SoundsAndMusicThatAreNoPlainFilesPlaySilentAtOnce) {
    ASSERT_EQ(::mkfifo((folder + "/sounds/pipe.mp3").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder + "/sounds/endless.mp3");
    std::vector<std::string> lines;
    log::Sink previous =
        log::setSink([&](LogLevel, const std::string&, const std::string& m) { lines.push_back(m); });
    // The engine from SetUp was built before the pipe and the link existed, so a new one is built
    // with them in place. The old one is dropped first because a plain assignment would construct
    // the second while the first was still alive.
    engine = nullptr;
    EngineConfig config;
    config.assetDir = folder;
    engine = std::make_unique<Engine>(std::move(config));
    for (const char* file : {"pipe.mp3", "endless.mp3"}) {
        int id = audio->playEffect(file, false, 1, 0, 1);
        EXPECT_GT(id, 0);
        EXPECT_FALSE(audio->isEffectPlaying(id)) << file;
        audio->playBackgroundMusic(file, true);
        EXPECT_FALSE(audio->isBackgroundMusicPlaying()) << file;
    }
    log::setSink(previous);
    // The lines come in call order, effect then music for each file, so the first two are about
    // the pipe and the last two about the device.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("is a FIFO, not a regular file"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("is a FIFO, not a regular file"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("is a character device, not a regular file"), std::string::npos) << lines[2];
    EXPECT_EQ(audio->cachedBytes(), 0u);
}

TEST_F(MixerAudioTest, ASoundThatDoesNotDecodeLeavesNothingOfSdlsBehind) {
    // Each one a file of its own, so each is decoded; the first also makes the error text SDL keeps.
    const std::vector<std::string> damaged = {
        std::string("\xff\xf3\xff\xfb\x50", 5), // two MP3 frame starts, nothing after them
        std::string("\xff\xfb\x50\0\0\0\0", 7),
        "not a sound at all",
        "OggS\0\0\0\0",
    };
    log::Sink previous = log::setSink([](LogLevel, const std::string&, const std::string&) {});
    auto play = [&](size_t i, int round) {
        // The full path is passed because these files are written after the engine was built and
        // lie outside the sounds folder.
        std::string name = folder + "/damaged-" + std::to_string(i) + "-" + std::to_string(round) + ".mp3";
        std::ofstream(name, std::ios::binary) << damaged[i];
        int id = audio->playEffect(name, false, 1, 0, 1);
        EXPECT_FALSE(audio->isEffectPlaying(id)) << name;
    };
    play(0, 0);
    for (int round = 1; round <= 2; ++round) {
        for (size_t i = 0; i < damaged.size(); ++i) {
            // SDL's count of live allocations is taken around each single play, so a block left
            // behind by a failed decode shows up with the input that caused it.
            const int held = SDL_GetNumAllocations();
            play(i, round);
            EXPECT_EQ(SDL_GetNumAllocations(), held) << "input " << i << ", round " << round;
        }
    }
    log::setSink(previous);
}

TEST_F(MixerAudioTest, VolumeZeroKeepsSoundsPlayingAndPauseHoldsThem) {
    int voice = audio->playEffect("long.wav", false, 1, 0, 1);
    audio->setEffectsVolume(0);
    audio->setBackgroundMusicVolume(0);
    EXPECT_TRUE(audio->isEffectPlaying(voice));
    EXPECT_EQ(audio->getEffectsVolume(), 0);
    audio->setEffectsVolume(3);
    EXPECT_EQ(audio->getEffectsVolume(), 1);
    // NaN compares false with everything, so a plain range check could let it through; the volume
    // has to come out as 0.
    audio->setBackgroundMusicVolume(std::nanf(""));
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0);

    // A paused effect does not run out; after resuming it does.
    int blip = audio->playEffect("blip.wav", false, 1, 0, 1);
    audio->pauseAllEffects();
    // Five times the tone's 40 ms: without the pause it would be long over.
    SDL_Delay(200);
    EXPECT_TRUE(audio->isEffectPlaying(blip));
    // Effects started while paused play (the pause popup's own button sounds).
    int tap = audio->playEffect("blip.wav", false, 1, 0, 1);
    EXPECT_TRUE(waitUntil([&] { return !audio->isEffectPlaying(tap); }));
    EXPECT_TRUE(audio->isEffectPlaying(blip));
    audio->resumeAllEffects();
    // The long tone was paused along with the short one and has seconds left, so after resuming
    // only the short one runs out.
    EXPECT_TRUE(waitUntil([&] { return !audio->isEffectPlaying(blip); }));
    EXPECT_TRUE(audio->isEffectPlaying(voice));
    audio->stopAllEffects();
    EXPECT_FALSE(audio->isEffectPlaying(voice));
}

TEST_F(MixerAudioTest, MusicLoopsUntilStoppedOrReplaced) {
    audio->playBackgroundMusic("blip.wav", true);
    SDL_Delay(200); // several times the tone's length
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // Replacing the looping tune with a single run of the same file must also end the looping, or
    // the wait below would time out.
    audio->playBackgroundMusic("blip.wav", false);
    EXPECT_TRUE(waitUntil([&] { return !audio->isBackgroundMusicPlaying(); }));
    audio->playBackgroundMusic("long.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(MixerAudioTest, ManySoundsAtOnceGetMoreChannelsAndStayStoppableById) {
    std::vector<int> ids;
    // Forty is far more than the eight channels SDL_mixer starts with, so the channels have to
    // grow while sounds are playing, without cutting off or renumbering the earlier ones.
    for (int i = 0; i < 40; ++i)
        ids.push_back(audio->playEffect("long.wav", true, 1, i % 2 ? 0.5f : -0.5f, 0.5f));
    for (int id : ids)
        EXPECT_TRUE(audio->isEffectPlaying(id));
    audio->stopEffect(ids[7]);
    EXPECT_FALSE(audio->isEffectPlaying(ids[7]));
    EXPECT_TRUE(audio->isEffectPlaying(ids[8]));
    // All forty voices share one decoded copy of the file.
    EXPECT_EQ(audio->cachedEffects(), 1u);
}

TEST_F(MixerAudioTest, Mp3OggAndWavPlayAsEffectsAndAsMusic) {
    const std::string fixtures = std::string(LV_SOURCE_DIR) + "/tests/engine/audio/fixtures/";
    for (const std::string& file : {fixtures + "tone.mp3", fixtures + "tone.ogg", std::string("blip.wav")}) {
        SCOPED_TRACE(file);
        int id = audio->playEffect(file, false, 1, 0, 1);
        EXPECT_TRUE(audio->isEffectPlaying(id));
        audio->playBackgroundMusic(file, true);
        EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    }
    // One entry for each of the three files; playing them as music as well adds none.
    EXPECT_EQ(audio->cachedEffects(), 3u);
}

TEST_F(MixerAudioTest, OverTheCacheBudgetOnlyEffectsThatAreNotPlayingAreDropped) {
    // One byte is less than any decoded sound, so the cache is over budget from the first effect
    // on and only playing sounds stay in it.
    audio->setCacheBudget(1);
    int music = audio->playEffect("long.wav", true, 1, 0, 1);
    int blip = audio->playEffect("blip.wav", false, 1, 0, 1);
    EXPECT_EQ(audio->cachedEffects(), 2u); // both play, nothing may go
    ASSERT_TRUE(waitUntil([&] { return !audio->isEffectPlaying(blip); }));
    const std::string tone = std::string(LV_SOURCE_DIR) + "/tests/engine/audio/fixtures/tone.ogg";
    // This load would make three entries. The looping tone is still playing and the new one is
    // starting, so the finished short one is the only one that can go.
    int next = audio->playEffect(tone, false, 1, 0, 1);
    EXPECT_EQ(audio->cachedEffects(), 2u); // the finished blip went
    EXPECT_TRUE(audio->isEffectPlaying(music));
    EXPECT_TRUE(audio->isEffectPlaying(next));
    blip = audio->playEffect("blip.wav", false, 1, 0, 1); // decoded again
    EXPECT_TRUE(audio->isEffectPlaying(blip));
    audio->stopAllEffects();
    // Lowering the budget drops entries at once, without waiting for another load. Everything has
    // to be stopped first, since playing effects are kept.
    audio->setCacheBudget(0);
    EXPECT_EQ(audio->cachedEffects(), 0u);
    EXPECT_EQ(audio->cachedBytes(), 0u);
}

TEST(SystemAudio, WithoutADeviceTheGameRunsSilentWithOneLine) {
    const char* previousDriver = SDL_getenv("SDL_AUDIODRIVER");
    // Copied because the pointer may no longer be valid once the variable is changed below.
    std::string saved = previousDriver ? previousDriver : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::vector<std::string> lines;
    log::Sink previous =
        log::setSink([&](LogLevel, const std::string&, const std::string& m) { lines.push_back(m); });
    std::unique_ptr<Audio> audio = createSystemAudio();
    log::setSink(previous);
    if (saved.empty())
        ::unsetenv("SDL_AUDIODRIVER");
    else
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);

    ASSERT_NE(audio, nullptr);
    // What comes back is a silent substitute and not the mixer, and it still hands out positive
    // ids, so callers need no case of their own for it.
    EXPECT_EQ(dynamic_cast<MixerAudio*>(audio.get()), nullptr);
    EXPECT_EQ(lines.size(), 1u);
    int id = audio->playEffect("Tap Button.mp3", false, 1, 0, 1);
    EXPECT_GT(id, 0);
    audio->stopEffect(id);
}

} // namespace
