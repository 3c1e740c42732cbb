// The pack's voices over its music, as a child hears them when both play at full volume: every voice
// line stands well above every music track in the band that carries speech, and the two together never
// reach full scale.
#include "tools/assets/Catalogue.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace lv::assets;

namespace {

const std::string kPack = LV_ASSET_DIR;
constexpr int kRate = 44100;
constexpr double kSpeechBandLow = 300, kSpeechBandHigh = 3400;
constexpr double kVoiceOverMusicDb = 10;

// A second-order filter section (the usual audio cookbook's high- and low-pass forms).
struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    static Biquad pass(double hz, bool high) {
        const double w = 2 * M_PI * hz / kRate, alpha = std::sin(w) / (2 * M_SQRT1_2), c = std::cos(w);
        const double a0 = 1 + alpha;
        const double edge = high ? (1 + c) / 2 : (1 - c) / 2;
        return {edge / a0, (high ? -(1 + c) : 1 - c) / a0, edge / a0, -2 * c / a0, (1 - alpha) / a0};
    }
    double operator()(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// Mono samples in −1 … 1, decoded by the mixer the game plays them with (empty if it cannot).
std::vector<double> decode(const std::string& path) {
    std::vector<double> out;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk)
        return out;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    const auto* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
    const std::size_t frames = chunk->alen / (sizeof(Sint16) * channels);
    out.reserve(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        double sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += samples[f * channels + c] / 32768.0;
        out.push_back(sum / channels);
    }
    Mix_FreeChunk(chunk);
    return out;
}

std::vector<double> speechBand(const std::vector<double>& in) {
    // Two sections each way: a fourth-order band of 300 … 3400 Hz.
    Biquad filters[] = {Biquad::pass(kSpeechBandLow, true), Biquad::pass(kSpeechBandLow, true),
                        Biquad::pass(kSpeechBandHigh, false), Biquad::pass(kSpeechBandHigh, false)};
    std::vector<double> out(in);
    for (double& s : out)
        for (Biquad& f : filters)
            s = f(s);
    return out;
}

double peak(const std::vector<double>& s) {
    double p = 0;
    for (double v : s)
        p = std::max(p, std::fabs(v));
    return p;
}

// Mean powers of consecutive windows of `seconds`.
std::vector<double> windowPowers(const std::vector<double>& s, double seconds) {
    const std::size_t n = static_cast<std::size_t>(seconds * kRate);
    std::vector<double> powers;
    for (std::size_t at = 0; at + n <= s.size(); at += n) {
        double sum = 0;
        for (std::size_t i = at; i < at + n; ++i)
            sum += s[i] * s[i];
        powers.push_back(sum / n);
    }
    return powers;
}

double decibels(double power) {
    return 10 * std::log10(std::max(power, 1e-12));
}

// A voice's level while it speaks: the mean power of its 50 ms windows that lie within 30 dB of its
// loudest one (the pauses and the padding do not count).
double speakingLevelDb(const std::vector<double>& band) {
    std::vector<double> powers = windowPowers(band, 0.05);
    const double loudest = powers.empty() ? 0 : *std::max_element(powers.begin(), powers.end());
    double sum = 0;
    int count = 0;
    for (double p : powers)
        if (p >= loudest * 1e-3)
            sum += p, ++count;
    return decibels(count ? sum / count : 0);
}

// Music's level where it is loudest: its loudest second.
double loudestSecondDb(const std::vector<double>& band) {
    std::vector<double> powers = windowPowers(band, 1.0);
    return decibels(powers.empty() ? 0 : *std::max_element(powers.begin(), powers.end()));
}

class SoundMix : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) == 0 &&
                 (Mix_Init(MIX_INIT_MP3), true);
    }
    static void TearDownTestSuite() {
        if (audio_) {
            Mix_CloseAudio();
            Mix_Quit();
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    void SetUp() override {
        if (!audio_)
            GTEST_SKIP() << "no audio device, not even the dummy one: the mixer cannot decode";
    }
    static std::vector<std::pair<std::string, std::vector<double>>> load(Kind kind) {
        std::vector<std::pair<std::string, std::vector<double>>> out;
        for (const Entry& e : entries())
            if (e.kind == kind)
                out.emplace_back(e.name, decode(kPack + "/" + folderOf(kind) + "/" + e.name));
        return out;
    }
    static bool audio_;
};
bool SoundMix::audio_ = false;

TEST_F(SoundMix, EveryVoiceStandsAboveEveryMusicTrackAndTheirMixNeverClips) {
    const auto voices = load(Kind::Voice), music = load(Kind::Music);
    ASSERT_FALSE(voices.empty());
    ASSERT_FALSE(music.empty());
    double quietestVoice = 1e9, loudestVoicePeak = 0;
    std::string quietest;
    for (const auto& [name, samples] : voices) {
        ASSERT_FALSE(samples.empty()) << name << " does not decode";
        const double level = speakingLevelDb(speechBand(samples));
        if (level < quietestVoice)
            quietestVoice = level, quietest = name;
        loudestVoicePeak = std::max(loudestVoicePeak, peak(samples));
    }
    for (const auto& [name, samples] : music) {
        ASSERT_FALSE(samples.empty()) << name << " does not decode";
        const double level = loudestSecondDb(speechBand(samples));
        RecordProperty("voice_over_music_db_" + name, std::to_string(quietestVoice - level));
        EXPECT_GE(quietestVoice - level, kVoiceOverMusicDb)
            << "\"" << quietest << "\" speaks at " << quietestVoice << " dB in the speech band, \"" << name
            << "\" plays at " << level << " dB in its loudest second: master the music down";
        // The loudest a voice and the music can add up to, whatever lines up with what.
        const double mix = loudestVoicePeak + peak(samples);
        RecordProperty("loudest_mix_dbfs_" + name, std::to_string(20 * std::log10(mix)));
        EXPECT_LT(mix, 1.0) << "the loudest voice (peak " << loudestVoicePeak << ") over \"" << name
                            << "\" (peak " << peak(samples) << ") can clip";
    }
}

} // namespace
