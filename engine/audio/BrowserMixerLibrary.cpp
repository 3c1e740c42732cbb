// The sound mixer library in the browser: there is no dynamic loader, so the library is linked into
// the program and its functions are known from the start.
#include "engine/audio/MixerLibrary.h"

#undef Mix_Init
#undef Mix_Quit
#undef Mix_OpenAudio
#undef Mix_CloseAudio
#undef Mix_AllocateChannels
#undef Mix_Volume
#undef Mix_VolumeMusic
#undef Mix_SetPanning
#undef Mix_PlayChannel
#undef Mix_HaltChannel
#undef Mix_Pause
#undef Mix_Resume
#undef Mix_Playing
#undef Mix_LoadWAV
#undef Mix_LoadWAV_RW
#undef Mix_FreeChunk
#undef Mix_LoadMUS
#undef Mix_LoadMUS_RW
#undef Mix_FreeMusic
#undef Mix_PlayMusic
#undef Mix_HaltMusic
#undef Mix_PlayingMusic

namespace eng {

bool mixerLibraryReady(std::string*) {
    return true;
}

const MixerFunctions& mixerFunctions() {
    static const MixerFunctions linked{
        Mix_Init,      Mix_Quit,        Mix_OpenAudio,  Mix_CloseAudio,  Mix_AllocateChannels,
        Mix_Volume,    Mix_VolumeMusic, Mix_SetPanning, Mix_PlayChannel, Mix_HaltChannel,
        Mix_Pause,     Mix_Resume,      Mix_Playing,    Mix_LoadWAV,     Mix_LoadWAV_RW,
        Mix_FreeChunk, Mix_LoadMUS,     Mix_LoadMUS_RW, Mix_FreeMusic,   Mix_PlayMusic,
        Mix_HaltMusic, Mix_PlayingMusic};
    return linked;
}

} // namespace eng
