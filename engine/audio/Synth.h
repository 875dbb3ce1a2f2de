// Builds sounds in code: tones with pitch sweeps, filtered noise bursts and chords, each shaped by
// an envelope and mixed into one mono buffer, then turned into an AudioClip. Plain values; noise
// has its own seeded generator, so a sound comes out the same every time and the game's shared
// random sequence is untouched.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

enum class Wave { Sine, Triangle, Square };

// Level over a sound's duration, in seconds: rise, fall to the sustain level, hold, and fade out
// over the last `release` seconds of the duration.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.05f;
    // Exponent on the level: above 1 makes falls quicker at first, as struck things sound.
    float curve = 1;
};

struct ToneDef {
    float start = 0;  // seconds into the buffer
    float duration = 0.2f;
    float fromHz = 440;
    float toHz = 440;  // the pitch glides from fromHz to toHz evenly in musical steps
    float volume = 0.5f;
    Wave wave = Wave::Sine;
    Envelope envelope{};
};

// White noise through a low-pass filter whose cutoff glides like a tone's pitch; the loudness is
// kept about even across cutoffs.
struct NoiseDef {
    float start = 0;
    float duration = 0.2f;
    float fromCutoffHz = 8000;
    float toCutoffHz = 8000;
    float volume = 0.5f;
    Envelope envelope{};
    std::uint32_t seed = 1;
};

class Synth {
public:
    static constexpr int kSampleRate = 44100;

    // `seconds` of silence. A looping buffer wraps sound that runs past its end round to its start,
    // so it repeats without a seam.
    explicit Synth(float seconds, bool loops = false, int sampleRate = kSampleRate);

    Synth& Tone(const ToneDef& tone);
    // The tone once per interval, in semitones above its pitch, all with its timing and envelope.
    Synth& Chord(const ToneDef& root, std::initializer_list<int> semitones);
    Synth& Noise(const NoiseDef& noise);
    // Scales the buffer so that its loudest sample is `peak`; silence stays silent.
    Synth& Normalize(float peak);

    std::span<const float> samples() const { return samples_; }
    float peak() const;
    AudioClip ToClip(std::string name) const;

    // Equal-tempered pitch of a MIDI note number (69 is A4, 440 Hz).
    static float NoteHz(int midiNote);

private:
    // Adds `sample(fraction)` (fraction of the duration elapsed, in [0, 1)) times the volume and the
    // envelope level into the buffer, for each sample of a sound at `start` lasting `duration`.
    template <typename SampleAt>
    void Mix(float start, float duration, float volume, const Envelope& envelope, SampleAt sample);

    int sampleRate_;
    bool loops_;
    std::vector<float> samples_;
};

}  // namespace engine
