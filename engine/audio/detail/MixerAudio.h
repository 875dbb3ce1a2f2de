// The sound-device backend over SDL_mixer: mono float clips are converted once to the device's
// format and cached until the backend closes; one reserved channel carries the music, the others
// carry one-shots (the oldest is cut when all are busy). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace engine::detail {

class MixerAudio final : public AudioBackend {
public:
    struct Opened {
        std::unique_ptr<MixerAudio> audio;  // null when no device could be opened
        std::string error;
    };
    static Opened Open();
    ~MixerAudio() override;

    void PlayOneShot(const AudioClip& clip, float volume) override;
    void PlayMusic(const AudioClip& clip, bool loop, float volume) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;

private:
    struct Sound;
    MixerAudio(int rate, std::uint16_t format, int channels);
    // The clip in the device's format, or null if it cannot be converted.
    Sound* SoundFor(const AudioClip& clip);

    int rate_;
    std::uint16_t format_;
    int channels_;
    std::unordered_map<std::uint64_t, std::unique_ptr<Sound>> sounds_;
};

}  // namespace engine::detail
