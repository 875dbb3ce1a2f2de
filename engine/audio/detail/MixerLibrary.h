// The SDL_mixer functions the sound device calls. On the desktop SDL_mixer is opened when a sound
// device is first opened (engine/core/SharedLibrary.h), so a headless or muted run never loads it
// nor the dozens of codec and sound-server libraries it pulls in; the browser build links it in.
// Opened once, kept for the process.
#pragma once

#include <SDL_mixer.h>

#include <string>

namespace engine::detail {

struct MixerLibrary {
    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_QuerySpec) querySpec = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_ReserveChannels) reserveChannels = nullptr;
    decltype(&Mix_GroupChannels) groupChannels = nullptr;
    decltype(&Mix_GroupAvailable) groupAvailable = nullptr;
    decltype(&Mix_GroupOldest) groupOldest = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
    decltype(&Mix_PlayChannelTimed) playChannelTimed = nullptr;
    // Why SDL_mixer cannot be used (not installed, a function missing); empty when it can.
    std::string error;
};

// Opens the library on the first call.
const MixerLibrary& Mixer();

}  // namespace engine::detail
