// A sound held as mono PCM samples in [-1, 1] at its own sample rate. A clip is a cheap, copyable
// handle to immutable samples; copies share them. The default clip is empty and plays nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    AudioClip() = default;

    // Copies the samples; non-finite samples become silence and the rest are clamped to [-1, 1].
    // A sample rate below 1 or no samples give an empty clip (with a warning in the log).
    static AudioClip FromSamples(std::span<const float> samples, int sampleRate, std::string name = {});

    bool empty() const { return data_ == nullptr; }
    const std::string& name() const;
    int sampleRate() const { return data_ ? data_->sampleRate : 0; }
    std::span<const float> samples() const;
    // Length in seconds.
    float length() const;
    // Identifies the sample data, shared by copies; 0 for the empty clip. Backends key caches on it.
    std::uint64_t id() const { return data_ ? data_->id : 0; }

private:
    struct Data {
        std::uint64_t id;
        int sampleRate;
        std::string name;
        std::vector<float> samples;
    };
    std::shared_ptr<const Data> data_;
};

}  // namespace engine
