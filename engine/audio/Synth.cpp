/*
 * Mixes synthesised sounds into one float buffer. Tone and Noise each hand Mix a generator; Mix
 * steps through the sound in order, takes one value per sample, scales it by volume and envelope
 * and adds it to what the buffer holds. Chord is a series of Tone calls. Nothing limits the sum as
 * layers pile up, so Normalize belongs after the last layer and before ToClip.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

namespace {

float Level(const Envelope& e, float t, float duration) {
    float level = e.sustain;
    if (t < e.attack) {
        level = t / e.attack;
    } else if (t < e.attack + e.decay) {
        level = 1 - (1 - e.sustain) * (t - e.attack) / e.decay;
    }
    const float toEnd = duration - t;
    if (e.release > 0 && toEnd < e.release) level *= std::max(0.0f, toEnd / e.release);
    return std::pow(std::max(0.0f, level), e.curve);
}

// A glide that covers equal musical intervals in equal times (or a straight line through zero).
float Glide(float from, float to, float fraction) {
    // Halfway from 300 to 900 Hz this gives 300 × √3, about 520 Hz, where a straight line would
    // give 600.
    if (from > 0 && to > 0) return from * std::pow(to / from, fraction);
    return from + (to - from) * fraction;
}

float WaveAt(Wave wave, float phase) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(phase);
        case Wave::Triangle:
            return 2.0f / kPi * std::asin(std::sin(phase));
        case Wave::Square:
            // Only the first odd harmonics: a hollow, reedy square without the harsh aliasing edges.
            return 0.9f * (std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5);
    }
    return 0;
}

}  // namespace

// samples_ is sized from the clamped sampleRate_, so sampleRate_ must stay declared before it.
// Negative seconds give an empty buffer.
Synth::Synth(float seconds, bool loops, int sampleRate)
    : sampleRate_(std::max(1, sampleRate)),
      loops_(loops),
      samples_(static_cast<std::size_t>(std::max(0.0f, std::round(seconds * static_cast<float>(sampleRate_))))) {}

template <typename SampleAt>
void Synth::Mix(float start, float duration, float volume, const Envelope& envelope, SampleAt sample) {
    // Also keeps the modulo by size and the division by duration below from meeting a zero.
    if (samples_.empty() || duration <= 0) return;
    const auto rate = static_cast<float>(sampleRate_);
    const auto first = static_cast<std::int64_t>(std::round(std::max(0.0f, start) * rate));
    const auto count = static_cast<std::int64_t>(std::round(duration * rate));
    const auto size = static_cast<std::int64_t>(samples_.size());
    for (std::int64_t i = 0; i < count; ++i) {
        std::int64_t at = first + i;
        if (at >= size) {
            if (!loops_) break;
            // A modulo, not one subtraction, because a sound may be longer than the whole loop.
            // The time comes from i, so the envelope runs on across the wrap.
            at %= size;
        }
        const float t = static_cast<float>(i) / rate;
        samples_[static_cast<std::size_t>(at)] += volume * Level(envelope, t, duration) * sample(t / duration);
    }
}

Synth& Synth::Tone(const ToneDef& tone) {
    const float step = 2 * kPi / static_cast<float>(sampleRate_);
    float phase = 0;
    // The phase is summed sample by sample because the pitch may change at each one. This relies
    // on Mix calling the generator once per sample, in order.
    Mix(tone.start, tone.duration, tone.volume, tone.envelope, [&](float fraction) {
        const float value = WaveAt(tone.wave, phase);
        // Keeping the phase small keeps sin() precise over long notes.
        phase = std::fmod(phase + step * Glide(tone.fromHz, tone.toHz, fraction), 2 * kPi);
        return value;
    });
    return *this;
}

Synth& Synth::Chord(const ToneDef& root, std::initializer_list<int> semitones) {
    for (int s : semitones) {
        ToneDef tone = root;
        const float ratio = std::pow(2.0f, static_cast<float>(s) / 12.0f);
        tone.fromHz *= ratio;
        tone.toHz *= ratio;
        Tone(tone);
    }
    return *this;
}

Synth& Synth::Noise(const NoiseDef& noise) {
    // Xorshift never leaves zero, so a zero seed would give a constant instead of noise.
    std::uint32_t state = noise.seed == 0 ? 1 : noise.seed;
    float stage1 = 0, stage2 = 0;
    const float rate = static_cast<float>(sampleRate_);
    Mix(noise.start, noise.duration, noise.volume, noise.envelope, [&](float fraction) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const float white = static_cast<float>(state) / 2147483648.0f - 1.0f;
        const float cutoff = std::min(Glide(noise.fromCutoffHz, noise.toCutoffHz, fraction), rate / 2);
        // Two one-pole stages: a single one lets too much hiss through to make a thud.
        const float k = 1 - std::exp(-2 * kPi * std::max(cutoff, 1.0f) / rate);
        stage1 += k * (white - stage1);
        stage2 += k * (stage1 - stage2);
        // The pair passes sqrt(k^4 (1 + a^2) / (1 - a^2)^3), a = 1 - k, of white noise's loudness.
        const float a2 = (1 - k) * (1 - k);
        // At a 1500 Hz cutoff and 44100 samples a second, k is about 0.19 and the divisor about
        // 0.23, a boost of roughly four. The 1 Hz floor on the cutoff keeps k, and so the divisor,
        // above zero.
        return stage2 / std::sqrt(k * k * k * k * (1 + a2) / ((1 - a2) * (1 - a2) * (1 - a2)));
    });
    return *this;
}

Synth& Synth::Normalize(float peakLevel) {
    const float loudest = peak();
    if (loudest > 0) {
        const float scale = peakLevel / loudest;
        for (float& s : samples_) s *= scale;
    }
    return *this;
}

float Synth::peak() const {
    float loudest = 0;
    for (float s : samples_) loudest = std::max(loudest, std::abs(s));
    return loudest;
}

AudioClip Synth::ToClip(std::string name) const { return AudioClip::FromSamples(samples_, sampleRate_, std::move(name)); }

// Twelve notes double the pitch: 81 gives 880 Hz, and 72 gives about 523 Hz.
float Synth::NoteHz(int midiNote) { return 440.0f * std::pow(2.0f, static_cast<float>(midiNote - 69) / 12.0f); }

}  // namespace engine
