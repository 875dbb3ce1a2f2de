#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

AudioClip AudioClip::FromSamples(std::span<const float> samples, int sampleRate, std::string name) {
    if (sampleRate < 1 || samples.empty()) {
        Log::Warning("audio clip '" + name + "' has no samples or no sample rate; it will play nothing");
        return {};
    }
    static std::atomic<std::uint64_t> nextId{1};
    std::vector<float> copy(samples.size());
    std::transform(samples.begin(), samples.end(), copy.begin(),
                   [](float s) { return std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f; });
    AudioClip clip;
    clip.data_ = std::make_shared<const Data>(Data{nextId++, sampleRate, std::move(name), std::move(copy)});
    return clip;
}

const std::string& AudioClip::name() const {
    static const std::string none;
    return data_ ? data_->name : none;
}

std::span<const float> AudioClip::samples() const {
    return data_ ? std::span<const float>(data_->samples) : std::span<const float>();
}

float AudioClip::length() const {
    return data_ ? static_cast<float>(data_->samples.size()) / static_cast<float>(data_->sampleRate) : 0.0f;
}

}  // namespace engine
