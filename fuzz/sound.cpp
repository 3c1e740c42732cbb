// Sound files: any bytes played as an effect or as music go through the mixer's decoders and play, or
// play silent with one log line, never a crash. The mixer runs on SDL's dummy sound device.
#include "FuzzInput.h"
#include "engine/audio/MixerAudio.h"
#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
std::unique_ptr<eng::MixerAudio> mixer;
unsigned long long played = 0;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    eng::log::setLevel(eng::LogLevel::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The mixer remembers every name it was given (an undecodable one is reported once): a fresh mixer
    // now and then keeps that memory small.
    if (!mixer || played % 1000 == 0)
        mixer.reset(), mixer = eng::MixerAudio::open();
    if (!mixer)
        return 0;
    // A name of its own for every input, as the mixer keeps what it decoded by name.
    std::string path = fuzzing::writeInput(data, size, ("-" + std::to_string(played++) + ".mp3").c_str());
    int id = mixer->playEffect(path, false, 1, 0, 1);
    mixer->stopEffect(id);
    mixer->setCacheBudget(0);
    mixer->playBackgroundMusic(path, false);
    mixer->stopBackgroundMusic();
    std::remove(path.c_str());
    return 0;
}
