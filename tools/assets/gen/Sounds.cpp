// Voice lines (spoken by festival's HTS voice, slowed for small children, encoded to MP3), sound effects and
// the title music (synthesised tone by tone). Every sound is kept soft: short envelopes, no hard clicks,
// quiet noise, and a normalised level a little under full scale.
#include "engine/audio/Mp3Info.h"
#include "tools/assets/gen/Languages.h"
#include "tools/assets/gen/Process.h"
#include "tools/assets/gen/Recipes.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <vector>

namespace lv::assets {

namespace {

constexpr int kVoiceVersion = 5;
constexpr int kEffectVersion = 4;
constexpr int kMusicVersion = 3;
// How much longer than its English line a translated line without a fixed wait may be, in seconds.
constexpr double kTranslationSlack = 0.4;
// A clear, slow voice for small children: speaking rates (1: the voice's own pace; lower is slower), and
// what the padding and the encoder's last frames add to the spoken length.
constexpr double kSlowRate = 0.85, kSlowestRate = 0.72, kFastestRate = 1.25;
constexpr double kPadding = 0.05 + 0.2, kEncoderTail = 0.12;

using Args = std::vector<std::string>;
// Every sox call runs with -D (no dither noise) and -R (its noise generators seeded the same every
// time), so that two builds write the same bytes.

Args split(const std::string& text) {
    Args out;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// Notes played one after another, each `length` seconds long, starting `gap` seconds apart.
std::string arpeggio(const std::string& type, const Args& notes, double gap, double length, double gainDb) {
    std::ostringstream s;
    s << "@" << notes.size() << " synth " << length;
    for (const auto& n : notes)
        s << ' ' << type << ' ' << n;
    s << " delay";
    for (std::size_t i = 0; i < notes.size(); ++i)
        s << ' ' << gap * i;
    double total = gap * (notes.size() - 1) + length;
    s << " remix - fade q 0.005 " << total << ' ' << length * 0.6 << " gain " << gainDb;
    return s.str();
}

// Effect recipes: the effect chain after the synthesised input. A leading "@N" asks for N input channels
// (one per note of a chord or arpeggio) that the chain mixes down.
const std::map<std::string, std::string>& effects() {
    static const std::map<std::string, std::string> table = {
        {"tap", "synth 0.09 sine 880-540 fade q 0.004 0.09 0.06 gain -9"},
        {"button", arpeggio("pluck", {"E5", "B5"}, 0.06, 0.25, -7)},
        {"play", arpeggio("pluck", {"C5", "E5", "G5", "C6"}, 0.08, 0.6, -8) + " reverb 30"},
        {"card", "synth 0.14 pluck A4 fade q 0.003 0.14 0.08 gain -5"},
        {"path", arpeggio("sine", {"G5", "D6"}, 0.07, 0.22, -14)},
        {"dice", "synth 0.8 brownnoise tremolo 17 90 highpass 250 lowpass 3000 fade h 0.05 0.8 0.3 gain -10"},
        {"run", "synth 0.07 sine 190-90 fade q 0.002 0.07 0.05 pad 0 0.19 repeat 7 gain -6"},
        {"pick", arpeggio("sine", {"A5", "E6"}, 0.05, 0.16, -14)},
        {"put", "synth 0.3 pluck G3 fade q 0.003 0.3 0.2 gain -3"},
        {"wrong", "synth 0.35 sine 330-220 fade q 0.01 0.35 0.2 gain -11"},
        {"whoosh", "synth 0.35 pinknoise highpass 700 lowpass 3000 fade h 0.12 0.35 0.2 gain -14"},
        {"jingle1", arpeggio("pluck", {"C5", "E5", "G5"}, 0.11, 0.9, -8) + " reverb 25"},
        {"jingle2", arpeggio("pluck", {"D5", "F#5", "A5", "D6"}, 0.1, 0.9, -8) + " reverb 25"},
        {"jingle3", arpeggio("pluck", {"C5", "E5", "G5", "C6", "E6"}, 0.1, 1.0, -8) + " reverb 30"},
        {"celebrate", arpeggio("pluck", {"C5", "E5", "G5", "C6", "G5", "C6"}, 0.09, 1.2, -8) + " reverb 40"},
        {"twinkle", arpeggio("sine", {"C6", "G6", "C7"}, 0.06, 0.35, -18) + " reverb 30"},
        {"plink", "synth 0.18 pluck E6 fade q 0.003 0.18 0.1 gain -8"},
        {"fall", "synth 0.5 sine 1100-380 fade q 0.01 0.5 0.15 gain -15"},
        {"bag", "synth 0.26 pluck C3 fade q 0.003 0.26 0.15 gain -3"},
        {"right", arpeggio("sine", {"C6", "E6"}, 0.11, 0.45, -14)},
        {"wrong_tap", arpeggio("sine", {"E4", "C4"}, 0.15, 0.35, -10)},
        {"tractor", "synth 3 triangle 110 tremolo 8 90 lowpass 700 fade h 0.3 3 0.5 gain -12"},
        {"find", arpeggio("pluck", {"G5", "B5", "D6", "G6"}, 0.08, 0.7, -9) + " reverb 25"},
        {"bush", "synth 0.4 pinknoise tremolo 25 70 highpass 400 lowpass 2500 fade h 0.02 0.4 0.2 gain -14"},
        {"stone", "synth 0.2 pluck A2 lowpass 1200 fade q 0.002 0.2 0.12 gain -2"},
        {"tree", "synth 0.28 pluck E3 lowpass 1800 fade q 0.002 0.28 0.15 gain -3"},
        {"match", arpeggio("sine", {"A5", "C#6", "E6", "A6"}, 0.06, 0.6, -15) + " reverb 30"},
        {"mixing", "synth 2.4 brownnoise tremolo 5 60 lowpass 900 fade h 0.2 2.4 0.4 gain -10"},
        {"water", "synth 1.2 pinknoise highpass 900 lowpass 5000 tremolo 13 30 fade h 0.15 1.2 0.3 gain -16"},
        {"syrup", "synth 1.5 brownnoise lowpass 700 tremolo 4 50 fade h 0.2 1.5 0.4 gain -10"},
        {"sugar", "synth 0.6 whitenoise highpass 3000 tremolo 30 50 fade h 0.05 0.6 0.2 gain -24"},
        {"drip", "synth 0.18 sine 500-1100 fade q 0.005 0.18 0.1 gain -11"},
        {"stick", "synth 0.08 pluck C5 fade q 0.002 0.08 0.05 gain -6"},
        {"clunk", "synth 0.2 pluck G3 lowpass 2000 fade q 0.002 0.2 0.12 gain -3"},
        {"door_open", "synth 0.6 sine 300-600 tremolo 12 40 fade h 0.05 0.6 0.2 gain -17"},
        {"door_close", "synth 0.28 sine 150-70 fade q 0.005 0.28 0.18 gain -6"},
        {"click", "synth 0.05 square 1200 lowpass 2500 fade q 0.002 0.05 0.03 gain -18"},
        {"gas", "synth 6 pinknoise highpass 1500 lowpass 6000 fade h 0.3 6 0.6 gain -26"},
        {"timer", arpeggio("sine", {"A5", "A5", "A5"}, 0.32, 0.4, -13)},
        {"pencil", "synth 0.4 pinknoise highpass 2000 tremolo 20 60 fade h 0.03 0.4 0.1 gain -24"},
    };
    return table;
}

// The loudest a sound may peak, in dB: short tones a little under full scale, long hums and hisses
// well under it, so that nothing drones over the voices.
std::string peakLevel(const std::string& recipe) {
    static const std::map<std::string, std::string> quiet = {
        {"tractor", "-16"}, {"gas", "-20"},      {"mixing", "-12"}, {"water", "-11"}, {"syrup", "-11"},
        {"sugar", "-13"},   {"pencil", "-14"},   {"bush", "-9"},    {"dice", "-9"},   {"whoosh", "-9"},
        {"run", "-8"},      {"door_open", "-9"}, {"click", "-8"}};
    auto it = quiet.find(recipe);
    return it == quiet.end() ? "-4" : it->second;
}

std::string encode(const std::string& wav, const Entry& e, const Job& job) {
    std::string mp3 = job.workDir + "/out.mp3";
    std::string err =
        runProgram({"lame", "--quiet", "-m", "m", "-b", "64", "--resample", "44.1", wav, mp3}, job.workDir);
    if (!err.empty())
        return err;
    std::string dest = job.packDir + "/" + folderOf(e.kind) + "/" + e.name;
    return moveInto(mp3, dest) ? std::string() : "cannot move MP3 into the pack";
}

// Seconds of sound in a PCM WAV file (0 if it cannot be read).
double wavSeconds(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u32 = [&](std::size_t at) {
        if (at + 4 > d.size())
            return 0u;
        unsigned v = 0;
        for (int i = 3; i >= 0; --i)
            v = v << 8 | static_cast<unsigned char>(d[at + i]);
        return v;
    };
    double bytesPerSecond = 0;
    for (std::size_t at = 12; at + 8 <= d.size(); at += 8 + u32(at + 4)) {
        std::string id(d.data() + at, 4);
        if (id == "fmt ")
            bytesPerSecond = u32(at + 16);
        if (id == "data" && bytesPerSecond > 0) {
            // A writer that streams may leave the size open; then the rest of the file is sound.
            unsigned size = u32(at + 4);
            double bytes = size == 0 || size == 0xffffffffu ? d.size() - at - 8.0 : size;
            return bytes / bytesPerSecond;
        }
    }
    return 0;
}

// One line spoken by the festival synthesiser in the line's language at the given speaking rate (1: the
// voice's own pace; lower is slower).
std::string speak(const Entry& e, double rate, const std::string& wav, const Job& job) {
    const SpeakingVoice& voice = voiceOf(e.language);
    std::string textFile = job.workDir + "/line.txt", text, err;
    if (!encodeForVoice(e.text, voice, text, err))
        return err;
    if (!writeFileAtomically(textFile, text + "\n"))
        return "cannot write the line's text";
    std::ostringstream pace;
    if (voice.hts)
        pace << "(set! hts_engine_params (cons (list \"-r\" " << rate << ") hts_engine_params))";
    else
        pace << "(Parameter.set 'Duration_Stretch " << 1 / rate << ")";
    return runProgram(
        {"text2wave", "-eval", "(" + voice.festivalVoice + ")", "-eval", pace.str(), "-o", wav, textFile},
        job.workDir);
}

std::string speakAtEnglishPace(const Entry& e, const std::string& raw, const Job& job) {
    // A clear, slow voice for small children. A line that has a wait to fill is spoken at the pace that
    // makes it end a little before the wait does; a line that the scene stops after a fixed time is
    // spoken faster until it fits, with room for the padding and the encoder's last frames.
    double rate = kSlowRate;
    std::string err = speak(e, rate, raw, job);
    if (!err.empty())
        return err;
    if (e.fillSeconds > 0) {
        // The spoken length goes roughly as 1 / rate; aim half a second before the wait ends.
        double want = e.fillSeconds - 0.5 - kPadding - kEncoderTail;
        double have = wavSeconds(raw);
        if (have > 0 && want > 0) {
            rate = std::clamp(rate * have / want, kSlowestRate, kFastestRate);
            err = speak(e, rate, raw, job);
            for (int tries = 0;
                 err.empty() && tries < 4 && wavSeconds(raw) + kPadding + kEncoderTail > e.fillSeconds;
                 ++tries) {
                rate = std::min(kFastestRate, rate * 1.05);
                err = speak(e, rate, raw, job);
            }
        }
    }
    for (double faster = rate; err.empty() && e.maxSeconds > 0 &&
                               wavSeconds(raw) + kPadding + kEncoderTail > e.maxSeconds &&
                               faster < kFastestRate;) {
        faster = std::min(kFastestRate, faster + 0.1);
        err = speak(e, faster, raw, job);
    }
    return err;
}

// A translated line keeps to the times the scenes were made with: it comes about as near to the end of
// its wait as the English line does, and ends before it. Where the scene has no fixed wait, the English
// line's length is the wait, with a little slack. A line is spoken again only when its first take is
// too long or clearly too short, as every take costs a synthesis.
std::string speakAtTranslatedPace(const Entry& e, const std::string& raw, const Job& job) {
    eng::Mp3Info english = eng::readMp3File(job.packDir + "/sounds/" + englishNameOf(e));
    if (!english.valid)
        return "its English line " + englishNameOf(e) + " is not made";
    const double wait = e.fillSeconds > 0  ? e.fillSeconds
                        : e.maxSeconds > 0 ? e.maxSeconds
                                           : english.seconds + kTranslationSlack;
    const double aim = std::min(english.seconds, wait - 0.3);
    const double shortBy = e.fillSeconds > 0 || e.maxSeconds > 0 ? 0.5 : 1.0; // allowed before a new take
    auto spoken = [&] { return wavSeconds(raw) + kPadding + kEncoderTail; };
    double rate = kSlowRate;
    std::string err = speak(e, rate, raw, job);
    if (err.empty() && (spoken() > wait || spoken() < aim - shortBy)) {
        rate = std::clamp(rate * spoken() / aim, kSlowestRate, kFastestRate);
        err = speak(e, rate, raw, job);
    }
    for (int tries = 0; err.empty() && tries < 6 && spoken() > wait && rate < kFastestRate; ++tries) {
        rate = std::min(kFastestRate, rate * 1.05);
        err = speak(e, rate, raw, job);
    }
    return err;
}

std::string makeVoice(const Entry& e, const Job& job) {
    std::string raw = job.workDir + "/raw.wav", clean = job.workDir + "/clean.wav";
    std::string err =
        e.language.empty() ? speakAtEnglishPace(e, raw, job) : speakAtTranslatedPace(e, raw, job);
    if (!err.empty())
        return err;
    err = runProgram({"sox", "-D", "-R", raw, "-r", "44100", clean, "pad", "0.05", "0.2", "gain", "-n", "-3"},
                     job.workDir);
    if (!err.empty())
        return err;
    return encode(clean, e, job);
}

std::string makeEffect(const Entry& e, const Job& job) {
    std::string chain = effects().at(e.recipe);
    std::string channels = "1";
    if (chain[0] == '@') {
        auto space = chain.find(' ');
        channels = chain.substr(1, space - 1);
        chain = chain.substr(space + 1);
    }
    std::string wav = job.workDir + "/fx.wav";
    Args args = {"sox", "-D", "-R", "-r", "44100", "-c", channels, "-n", "-c", "1", wav};
    for (auto& a : split(chain))
        args.push_back(a);
    if (e.maxSeconds > 0) { // ends, softly, before the scene stops it
        std::string length = std::to_string(e.maxSeconds - 0.1);
        for (const std::string& a : Args{"trim", "0", length, "fade", "q", "0", length, "0.05"})
            args.push_back(a);
    }
    args.push_back("gain");
    args.push_back("-n");
    args.push_back(peakLevel(e.recipe));
    std::string err = runProgram(args, job.workDir);
    if (!err.empty())
        return err;
    return encode(wav, e, job);
}

// The title music: a little tune over a soft bass, eight bars played twice, made to loop. It is mastered
// under the voices, which play over it at full volume: the tune, which shares the voices' band, is kept
// soft against the bass, the middle of that band is dipped, and the whole peaks far under full scale,
// so that the quietest line still speaks 10 dB above the music's loudest second and the two together
// never clip.
std::string makeMusic(const Entry& e, const Job& job) {
    const double beat = 0.32;
    struct Note {
        const char* pitch;
        int beats;
    };
    const Note melody[] = {{"C5", 1}, {"E5", 1}, {"G5", 1}, {"E5", 1}, {"F5", 1}, {"A5", 1}, {"G5", 2},
                           {"E5", 1}, {"G5", 1}, {"C6", 1}, {"G5", 1}, {"F5", 1}, {"E5", 1}, {"D5", 2},
                           {"C5", 1}, {"E5", 1}, {"G5", 1}, {"A5", 1}, {"G5", 1}, {"E5", 1}, {"F5", 1},
                           {"D5", 1}, {"E5", 1}, {"C5", 1}, {"D5", 1}, {"B4", 1}, {"C5", 4}};
    const char* bass[] = {"C3", "G3", "F3", "C4", "C3", "G3", "G2", "D3",
                          "F3", "C4", "C3", "G3", "G2", "D3", "C3", "G3"};
    Args melodyFiles, bassFiles;
    int index = 0;
    auto note = [&](const std::string& pitch, double seconds, double gain, Args& into) {
        std::string file = job.workDir + "/n" + std::to_string(index++) + ".wav";
        std::ostringstream len;
        len << seconds;
        std::string err = runProgram({"sox",     "-D",      "-R",   "-n",   "-r",
                                      "44100",   "-c",      "1",    file,   "synth",
                                      len.str(), "pluck",   pitch,  "fade", "q",
                                      "0.004",   len.str(), "0.08", "gain", std::to_string(gain)},
                                     job.workDir);
        into.push_back(file);
        return err;
    };
    for (const auto& n : melody) {
        std::string err = note(n.pitch, n.beats * beat, -16, melodyFiles);
        if (!err.empty())
            return err;
    }
    for (const char* b : bass) {
        std::string err = note(b, 2 * beat, -4, bassFiles);
        if (!err.empty())
            return err;
    }
    std::string mel = job.workDir + "/melody.wav", low = job.workDir + "/bass.wav",
                out = job.workDir + "/music.wav";
    Args cat = {"sox", "-D", "-R"};
    cat.insert(cat.end(), melodyFiles.begin(), melodyFiles.end());
    cat.push_back(mel);
    std::string err = runProgram(cat, job.workDir);
    if (!err.empty())
        return err;
    cat = {"sox", "-D", "-R"};
    cat.insert(cat.end(), bassFiles.begin(), bassFiles.end());
    cat.push_back(low);
    err = runProgram(cat, job.workDir);
    if (!err.empty())
        return err;
    err = runProgram({"sox", "-D",     "-R", "-m",        mel,    low,    out,  "lowpass", "5000", "reverb",
                      "35",  "repeat", "1",  "equalizer", "1000", "1.0q", "-6", "gain",    "-n",   "-25"},
                     job.workDir);
    if (!err.empty())
        return err;
    return encode(out, e, job);
}

} // namespace

std::string packNotice() {
    return "The default asset pack of Lollyvale\n"
           "\n"
           "Every picture, sound effect, tune, skeleton and particle of this pack is made by the game's own\n"
           "generator (tools/assets) when the game is built.\n"
           "\n"
           "The voice lines are spoken by the festival speech synthesiser with the voice\n"
           "cmu_us_slt_arctic_hts (Debian package festvox-us-slt-hts), built from the CMU ARCTIC\n"
           "recordings of the speaker SLT. Its licence:\n"
           "\n"
           "    Copyright (c) 2003 Carnegie Mellon University\n"
           "                       All Rights Reserved.\n"
           "\n"
           "    Permission to use, copy, modify,  and licence this software and its\n"
           "    documentation for any purpose, is hereby granted without fee,\n"
           "    subject to the following conditions:\n"
           "     1. The code must retain the above copyright notice, this list of\n"
           "        conditions and the following disclaimer.\n"
           "     2. Any modifications must be clearly marked as such.\n"
           "     3. Original authors' names are not deleted.\n"
           "\n"
           "    THE AUTHORS OF THIS WORK DISCLAIM ALL WARRANTIES WITH REGARD TO\n"
           "    THIS SOFTWARE, INCLUDING ALL IMPLIED WARRANTIES OF MERCHANTABILITY\n"
           "    AND FITNESS, IN NO EVENT SHALL THE AUTHORS BE LIABLE FOR ANY\n"
           "    SPECIAL, INDIRECT OR CONSEQUENTIAL DAMAGES OR ANY DAMAGES\n"
           "    WHATSOEVER RESULTING FROM LOSS OF USE, DATA OR PROFITS, WHETHER IN\n"
           "    AN ACTION OF CONTRACT, NEGLIGENCE OR OTHER TORTIOUS ACTION,\n"
           "    ARISING OUT OF OR IN CONNECTION WITH THE USE OR PERFORMANCE OF\n"
           "    THIS SOFTWARE.\n"
           "\n"
           "Modified: the voice is not changed; this pack holds only lines it spoke, at a slower speaking\n"
           "rate, padded with a little silence, levelled and encoded to MP3.\n";
}

int soundRecipeVersion(const Entry& e) {
    switch (e.kind) {
    case Kind::Voice:
        return kVoiceVersion;
    case Kind::Music:
        return kMusicVersion;
    default:
        return kEffectVersion;
    }
}

bool hasSoundRecipe(const Entry& e) {
    if (e.kind == Kind::Voice)
        return !e.text.empty();
    if (e.kind == Kind::Music)
        return e.recipe == "title_music";
    return effects().count(e.recipe) > 0;
}

std::string makeSound(const Entry& e, const Job& job) {
    switch (e.kind) {
    case Kind::Voice:
        return makeVoice(e, job);
    case Kind::Music:
        return makeMusic(e, job);
    default:
        return makeEffect(e, job);
    }
}

} // namespace lv::assets
