/*
 * Builds clips as shared data blocks, either filled at once or holding a function that fills them
 * later. Every read of the rate, samples or length goes through Data::Ready, which runs that
 * function on first use; name and id are known from the start and never trigger it.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::uint64_t NextId() {
    // Counting starts at 1 because id 0 marks the empty clip; the atomic lets threads create clips
    // at the same time.
    static std::atomic<std::uint64_t> nextId{1};
    return nextId++;
}
}  // namespace

AudioClip::Data::Data(std::uint64_t id, int sampleRate, std::string name, std::vector<float> samples)
    : id(id), name(std::move(name)), sampleRate(sampleRate), samples(std::move(samples)) {}

AudioClip::Data::Data(std::uint64_t id, std::string name, std::function<AudioClip()> make)
    : id(id), name(std::move(name)), make(std::move(make)) {}

const AudioClip::Data& AudioClip::Data::Ready() const {
    // Concurrent first readers wait here until the samples are complete. If make throws, the flag
    // stays unset and the next read tries again.
    std::call_once(made, [this] {
        if (!make) return;
        const AudioClip clip = make();
        if (clip.data_) {
            // The made clip may itself be deferred, so it is readied before its samples are
            // copied.
            const Data& from = clip.data_->Ready();
            sampleRate = from.sampleRate;
            samples = from.samples;
        }
        // Frees whatever the function captured, which is no longer needed.
        make = nullptr;
    });
    return *this;
}

AudioClip AudioClip::Deferred(std::string name, std::function<AudioClip()> make) {
    AudioClip clip;
    clip.data_ = std::make_shared<const Data>(NextId(), std::move(name), std::move(make));
    return clip;
}

AudioClip AudioClip::FromSamples(std::span<const float> samples, int sampleRate, std::string name) {
    if (sampleRate < 1 || samples.empty()) {
        Log::Warning("audio clip '" + name + "' has no samples or no sample rate; it will play nothing");
        return {};
    }
    std::vector<float> copy(samples.size());
    // For example 1.7 becomes 1 and NaN becomes 0, so backends can rely on the range.
    std::transform(samples.begin(), samples.end(), copy.begin(),
                   [](float s) { return std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f; });
    AudioClip clip;
    clip.data_ = std::make_shared<const Data>(NextId(), sampleRate, std::move(name), std::move(copy));
    return clip;
}

const std::string& AudioClip::name() const {
    static const std::string none;
    return data_ ? data_->name : none;
}

int AudioClip::sampleRate() const { return data_ ? data_->Ready().sampleRate : 0; }

std::span<const float> AudioClip::samples() const {
    // The span points into the shared data and is valid only while some copy of the clip lives.
    return data_ ? std::span<const float>(data_->Ready().samples) : std::span<const float>();
}

float AudioClip::length() const {
    if (!data_) return 0.0f;
    const Data& d = data_->Ready();
    // 22050 samples at 44100 Hz give 0.5 s. The rate is 0 when a deferred function returned an
    // empty clip, hence the guard.
    return d.sampleRate > 0 ? static_cast<float>(d.samples.size()) / static_cast<float>(d.sampleRate) : 0.0f;
}

}  // namespace engine
