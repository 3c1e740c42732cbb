#pragma once
// Mp3Info: reads the frame headers of an MPEG audio (MP3) file: how many frames it has, its sample rate
// and how long it plays, without decoding it. Header-only and free of the rest of the engine, so that
// the asset pack's generator can time its talking animations with it too.

#include "engine/core/FileRead.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct Mp3Info {
    bool valid = false;
    int frames = 0;
    int sampleRate = 0;
    int channels = 0;
    double seconds = 0;
};

inline Mp3Info readMp3Info(const std::vector<std::uint8_t>& d) {
    Mp3Info info;
    std::size_t pos = 0;
    if (d.size() >= 10 && d[0] == 'I' && d[1] == 'D' && d[2] == '3') {
        std::size_t tag = (static_cast<std::size_t>(d[6] & 0x7f) << 21) | ((d[7] & 0x7f) << 14) |
                          ((d[8] & 0x7f) << 7) | (d[9] & 0x7f);
        pos = 10 + tag;
    }
    static const int kBitrateV1L3[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int kBitrateV2L3[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    static const int kRateV1[3] = {44100, 48000, 32000};
    long long samples = 0;
    while (pos + 4 <= d.size()) {
        if (d[pos] != 0xff || (d[pos + 1] & 0xe0) != 0xe0) {
            if (info.frames > 0)
                break; // trailing tag or garbage after the stream
            ++pos;
            continue;
        }
        int version = (d[pos + 1] >> 3) & 3; // 3 = MPEG 1, 2 = MPEG 2, 0 = MPEG 2.5
        int layer = (d[pos + 1] >> 1) & 3;   // 1 = layer III
        int bitrateIndex = d[pos + 2] >> 4;
        int rateIndex = (d[pos + 2] >> 2) & 3;
        int padding = (d[pos + 2] >> 1) & 1;
        if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
            if (info.frames > 0)
                break;
            ++pos;
            continue;
        }
        int rate = kRateV1[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
        int bitrate = (version == 3 ? kBitrateV1L3 : kBitrateV2L3)[bitrateIndex] * 1000;
        int samplesPerFrame = version == 3 ? 1152 : 576;
        std::size_t length = static_cast<std::size_t>(samplesPerFrame / 8 * bitrate / rate + padding);
        if (length < 4)
            break;
        info.sampleRate = rate;
        info.channels = ((d[pos + 3] >> 6) == 3) ? 1 : 2;
        samples += samplesPerFrame;
        ++info.frames;
        pos += length;
    }
    info.valid = info.frames > 0;
    if (info.valid)
        info.seconds = static_cast<double>(samples) / info.sampleRate;
    return info;
}

// Read as every sound is: a regular file within a sound file's bound, or nothing.
inline Mp3Info readMp3File(const std::string& path) {
    std::string text, error;
    if (!readOutsideFile(path, FileKind::Sound, text, error))
        return {};
    return readMp3Info(std::vector<std::uint8_t>(text.begin(), text.end()));
}

} // namespace eng
