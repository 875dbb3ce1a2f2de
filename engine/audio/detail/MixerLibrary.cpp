/*
 * Fills one table of SDL_mixer function pointers, looked up by name in a shared library or, in the
 * browser build, taken directly from the linked code. Callers go through Mixer and check its error
 * before using a pointer.
 */
#include "engine/audio/detail/MixerLibrary.h"

#ifdef __EMSCRIPTEN__
// The browser build links SDL_mixer in.
#define MIXER_BIND(member, function) member = &function
#else
#include "engine/core/SharedLibrary.h"
#define MIXER_BIND(member, function) file.Bind(member, #function)
#endif

namespace engine::detail {

namespace {

MixerLibrary Open() {
#ifndef __EMSCRIPTEN__
    // Static so that the library stays loaded for as long as the pointers may be called.
    static SharedLibrary file(MIXER_LIBRARY_FILE);
#endif
    MixerLibrary mix;
    MIXER_BIND(mix.openAudio, Mix_OpenAudio);
    MIXER_BIND(mix.closeAudio, Mix_CloseAudio);
    MIXER_BIND(mix.querySpec, Mix_QuerySpec);
    MIXER_BIND(mix.allocateChannels, Mix_AllocateChannels);
    MIXER_BIND(mix.reserveChannels, Mix_ReserveChannels);
    MIXER_BIND(mix.groupChannels, Mix_GroupChannels);
    MIXER_BIND(mix.groupAvailable, Mix_GroupAvailable);
    MIXER_BIND(mix.groupOldest, Mix_GroupOldest);
    MIXER_BIND(mix.haltChannel, Mix_HaltChannel);
    MIXER_BIND(mix.volume, Mix_Volume);
    MIXER_BIND(mix.playChannelTimed, Mix_PlayChannelTimed);
#ifndef __EMSCRIPTEN__
    // Tested after the binds, so a missing function is reported as well.
    if (!file.ok()) mix.error = "no SDL_mixer (" + file.error() + ")";
#endif
    return mix;
}

}  // namespace

const MixerLibrary& Mixer() {
    static const MixerLibrary mix = Open();
    return mix;
}

}  // namespace engine::detail
