/*
 * Looks up the SDL_mixer functions by name at run time and keeps their pointers in one table
 * shared by the whole process. The first call to either public function fills the table; the Mix_
 * macros of the header then reach it through mixerFunctions().
 */
#include "engine/audio/MixerLibrary.h"

#include "engine/core/SharedLibrary.h"

namespace eng {

namespace {
struct LoadedMixer {
    SharedLibrary library{"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"};
    // Value-initialised, so every pointer starts out null rather than indeterminate.
    MixerFunctions functions{};
    LoadedMixer() {
        MixerFunctions& f = functions;
        library.find(f.Init, "Mix_Init");
        library.find(f.Quit, "Mix_Quit");
        library.find(f.OpenAudio, "Mix_OpenAudio");
        library.find(f.CloseAudio, "Mix_CloseAudio");
        library.find(f.AllocateChannels, "Mix_AllocateChannels");
        library.find(f.Volume, "Mix_Volume");
        library.find(f.VolumeMusic, "Mix_VolumeMusic");
        library.find(f.SetPanning, "Mix_SetPanning");
        library.find(f.PlayChannel, "Mix_PlayChannel");
        library.find(f.HaltChannel, "Mix_HaltChannel");
        library.find(f.Pause, "Mix_Pause");
        library.find(f.Resume, "Mix_Resume");
        library.find(f.Playing, "Mix_Playing");
        library.find(f.LoadWAV, "Mix_LoadWAV");
        library.find(f.LoadWAV_RW, "Mix_LoadWAV_RW");
        library.find(f.FreeChunk, "Mix_FreeChunk");
        library.find(f.LoadMUS, "Mix_LoadMUS");
        library.find(f.LoadMUS_RW, "Mix_LoadMUS_RW");
        library.find(f.FreeMusic, "Mix_FreeMusic");
        library.find(f.PlayMusic, "Mix_PlayMusic");
        library.find(f.HaltMusic, "Mix_HaltMusic");
        library.find(f.PlayingMusic, "Mix_PlayingMusic");
    }
};

const LoadedMixer& loadedMixer() {
    // Built by the first caller while concurrent callers wait. A failed load is kept too: later
    // calls answer the same without trying again.
    static const LoadedMixer loaded;
    return loaded;
}
} // namespace

bool mixerLibraryReady(std::string* problem) {
    const SharedLibrary& library = loadedMixer().library;
    // `problem` may be null, and is left untouched on success.
    if (!library.complete() && problem)
        *problem = "the sound library: " + library.problem();
    return library.complete();
}

// Doesn't check that loading succeeded, hence the need to ask mixerLibraryReady() first.
const MixerFunctions& mixerFunctions() {
    return loadedMixer().functions;
}

} // namespace eng
