#pragma once
// The sound mixer library, opened the first time a sound device is (see SharedLibrary). Code that
// plays sound includes this header instead of SDL_mixer.h alone: the library's functions are then
// called through the pointers found when it was opened, under their usual names. mixerLibraryReady()
// must have answered true before any of them is called.
#include <SDL_mixer.h>

#include <string>

namespace eng {

struct MixerFunctions {
    decltype(&::Mix_Init) Init;
    decltype(&::Mix_Quit) Quit;
    decltype(&::Mix_OpenAudio) OpenAudio;
    decltype(&::Mix_CloseAudio) CloseAudio;
    decltype(&::Mix_AllocateChannels) AllocateChannels;
    decltype(&::Mix_Volume) Volume;
    decltype(&::Mix_VolumeMusic) VolumeMusic;
    decltype(&::Mix_SetPanning) SetPanning;
    decltype(&::Mix_PlayChannel) PlayChannel;
    decltype(&::Mix_HaltChannel) HaltChannel;
    decltype(&::Mix_Pause) Pause;
    decltype(&::Mix_Resume) Resume;
    decltype(&::Mix_Playing) Playing;
    decltype(&::Mix_LoadWAV) LoadWAV;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW;
    decltype(&::Mix_FreeChunk) FreeChunk;
    decltype(&::Mix_LoadMUS) LoadMUS;
    decltype(&::Mix_LoadMUS_RW) LoadMUS_RW;
    decltype(&::Mix_FreeMusic) FreeMusic;
    decltype(&::Mix_PlayMusic) PlayMusic;
    decltype(&::Mix_HaltMusic) HaltMusic;
    decltype(&::Mix_PlayingMusic) PlayingMusic;
};

// Opens the library once (thread-safe); false, with the reason in `problem`, when it cannot be had.
bool mixerLibraryReady(std::string* problem = nullptr);
const MixerFunctions& mixerFunctions();

} // namespace eng

#define Mix_Init (::eng::mixerFunctions().Init)
#define Mix_Quit (::eng::mixerFunctions().Quit)
#define Mix_OpenAudio (::eng::mixerFunctions().OpenAudio)
#define Mix_CloseAudio (::eng::mixerFunctions().CloseAudio)
#define Mix_AllocateChannels (::eng::mixerFunctions().AllocateChannels)
#define Mix_Volume (::eng::mixerFunctions().Volume)
#define Mix_VolumeMusic (::eng::mixerFunctions().VolumeMusic)
#define Mix_SetPanning (::eng::mixerFunctions().SetPanning)
#define Mix_PlayChannel (::eng::mixerFunctions().PlayChannel)
#define Mix_HaltChannel (::eng::mixerFunctions().HaltChannel)
#define Mix_Pause (::eng::mixerFunctions().Pause)
#define Mix_Resume (::eng::mixerFunctions().Resume)
#define Mix_Playing (::eng::mixerFunctions().Playing)
#define Mix_LoadWAV (::eng::mixerFunctions().LoadWAV)
#define Mix_LoadWAV_RW (::eng::mixerFunctions().LoadWAV_RW)
#define Mix_FreeChunk (::eng::mixerFunctions().FreeChunk)
#define Mix_LoadMUS (::eng::mixerFunctions().LoadMUS)
#define Mix_LoadMUS_RW (::eng::mixerFunctions().LoadMUS_RW)
#define Mix_FreeMusic (::eng::mixerFunctions().FreeMusic)
#define Mix_PlayMusic (::eng::mixerFunctions().PlayMusic)
#define Mix_HaltMusic (::eng::mixerFunctions().HaltMusic)
#define Mix_PlayingMusic (::eng::mixerFunctions().PlayingMusic)
