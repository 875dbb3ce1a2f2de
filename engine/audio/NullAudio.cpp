#include "engine/audio/NullAudio.h"

#include <algorithm>

namespace engine {

void NullAudio::PlayOneShot(const AudioClip& clip, float volume) {
    if (recording_) oneShots_.push_back({clip.name(), volume});
}

void NullAudio::PlayMusic(const AudioClip& clip, bool loop, float volume) {
    if (!recording_) return;
    music_ = clip.name();
    musicLoops_ = loop;
    musicVolume_ = volume;
}

void NullAudio::StopMusic() { music_.clear(); }

void NullAudio::SetMusicVolume(float volume) {
    if (recording_) musicVolume_ = volume;
}

std::size_t NullAudio::Count(std::string_view clip) const {
    return static_cast<std::size_t>(
        std::count_if(oneShots_.begin(), oneShots_.end(), [&](const Played& p) { return p.clip == clip; }));
}

}  // namespace engine
