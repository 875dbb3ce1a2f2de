#include "engine/audio/NullAudio.h"

#include <algorithm>

namespace engine {

namespace {
constexpr std::size_t kCountedClipsReserved = 64;  // more than the sound bank holds
}

NullAudio::NullAudio(bool recording) : recording_(recording) {
    if (recording_) counts_.reserve(kCountedClipsReserved);
}

void NullAudio::PlayOneShot(const AudioClip& clip, float volume) {
    if (!recording_) return;
    Played& slot = ring_[next_];
    slot.clip.assign(clip.name());  // reuses the slot's storage once it has held a name this long
    slot.volume = volume;
    next_ = (next_ + 1) % kKeptPlays;
    kept_ = std::min(kept_ + 1, kKeptPlays);

    auto it = std::find_if(counts_.begin(), counts_.end(), [&](const ClipCount& c) { return c.clip == clip.name(); });
    if (it == counts_.end())
        counts_.push_back({std::string(clip.name()), 1});
    else
        ++it->count;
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
    auto it = std::find_if(counts_.begin(), counts_.end(), [&](const ClipCount& c) { return c.clip == clip; });
    return it == counts_.end() ? 0 : it->count;
}

void NullAudio::Clear() {
    kept_ = 0;
    for (ClipCount& c : counts_) c.count = 0;  // names kept: a clip played again needs no new entry
}

}  // namespace engine
