// The headless sound backend: plays nothing and, when recording, keeps what would have been heard,
// so tests can check which clips played and how loud. Main thread only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudio final : public AudioBackend {
public:
    struct Played {
        std::string clip;
        float volume;
    };

    // A silent backend that records nothing (no device) or one that records every call (tests).
    explicit NullAudio(bool recording) : recording_(recording) {}

    void PlayOneShot(const AudioClip& clip, float volume) override;
    void PlayMusic(const AudioClip& clip, bool loop, float volume) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;

    // One-shots in the order played, with the volume they played at.
    const std::vector<Played>& oneShots() const { return oneShots_; }
    std::size_t Count(std::string_view clip) const;
    void Clear() { oneShots_.clear(); }

    // The music source: its clip's name (empty when stopped), looping, and its current volume.
    const std::string& music() const { return music_; }
    bool musicLoops() const { return musicLoops_; }
    float musicVolume() const { return musicVolume_; }

private:
    bool recording_;
    std::vector<Played> oneShots_;
    std::string music_;
    bool musicLoops_ = false;
    float musicVolume_ = 0;
};

}  // namespace engine
