// The headless sound backend: plays nothing and, when recording, keeps what would have been heard,
// so tests can check which clips played and how loud. Main thread only. The record is bounded: the
// last kKeptPlays one-shots in a fixed ring and a count per clip, so an unattended run or a soak
// neither grows it nor allocates once every clip has played.
#pragma once

#include <array>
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
        float volume = 0;
    };
    static constexpr std::size_t kKeptPlays = 256;

    // The kept one-shots, oldest first.
    class Recent {
    public:
        std::size_t size() const { return audio_->kept_; }
        bool empty() const { return size() == 0; }
        const Played& operator[](std::size_t i) const { return audio_->ring_[audio_->Slot(i)]; }
        const Played& back() const { return (*this)[size() - 1]; }

    private:
        friend class NullAudio;
        explicit Recent(const NullAudio* audio) : audio_(audio) {}
        const NullAudio* audio_;
    };

    // A silent backend that records nothing (no device) or one that records every call (tests).
    explicit NullAudio(bool recording);

    void PlayOneShot(const AudioClip& clip, float volume) override;
    void PlayMusic(const AudioClip& clip, bool loop, float volume) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;

    // The last kKeptPlays one-shots in the order played, with the volume they played at.
    Recent oneShots() const { return Recent(this); }
    // How often a clip played since the start or the last Clear (not limited to the kept ones).
    std::size_t Count(std::string_view clip) const;
    void Clear();

    // The music source: its clip's name (empty when stopped), looping, and its current volume.
    const std::string& music() const { return music_; }
    bool musicLoops() const { return musicLoops_; }
    float musicVolume() const { return musicVolume_; }

private:
    struct ClipCount {
        std::string clip;
        std::size_t count;
    };
    std::size_t Slot(std::size_t i) const { return (next_ + kKeptPlays - kept_ + i) % kKeptPlays; }

    bool recording_;
    std::array<Played, kKeptPlays> ring_;
    std::size_t next_ = 0;  // the slot the next one-shot goes to
    std::size_t kept_ = 0;
    std::vector<ClipCount> counts_;  // one entry per clip ever played: grows only with a new clip
    std::string music_;
    bool musicLoops_ = false;
    float musicVolume_ = 0;
};

}  // namespace engine
