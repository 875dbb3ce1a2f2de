// The platform's sound device, opened by Audio::Init: SDL_mixer on the desktop; none in a browser,
// where SDL_mixer is not built and the game plays silent.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine::detail {

struct OpenedSoundDevice {
    std::unique_ptr<AudioBackend> audio;  // null when there is no device
    std::string error;
};
OpenedSoundDevice OpenSoundDevice();

}  // namespace engine::detail
