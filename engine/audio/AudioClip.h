// A sound held as mono PCM samples in [-1, 1] at its own sample rate. A clip is a cheap, copyable
// handle to immutable samples; copies share them. The default clip is empty and plays nothing. A
// deferred clip makes its samples the first time anything reads them, so a run that never plays
// it (silent, headless) never pays for them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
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
    // A clip named `name` whose samples are `make()`'s, made once on first read (from any thread).
    static AudioClip Deferred(std::string name, std::function<AudioClip()> make);

    bool empty() const { return data_ == nullptr; }
    const std::string& name() const;
    int sampleRate() const;
    std::span<const float> samples() const;
    // Length in seconds.
    float length() const;
    // Identifies the sample data, shared by copies; 0 for the empty clip. Backends key caches on it.
    std::uint64_t id() const { return data_ ? data_->id : 0; }

private:
    struct Data {
        Data(std::uint64_t id, int sampleRate, std::string name, std::vector<float> samples);
        Data(std::uint64_t id, std::string name, std::function<AudioClip()> make);
        // The data with its samples made.
        const Data& Ready() const;

        std::uint64_t id;
        std::string name;
        mutable int sampleRate = 0;
        mutable std::vector<float> samples;
        mutable std::function<AudioClip()> make;
        mutable std::once_flag made;
    };
    std::shared_ptr<const Data> data_;
};

}  // namespace engine
