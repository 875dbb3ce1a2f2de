/*
 * Judges synthesised sound by measuring it: peak level, RMS loudness and zero crossings stand in
 * for listening. The bank tests fetch finished clips by name and check their length, level and
 * ending. The synth tests write tones, noise or chords into a buffer of fixed length and read its
 * samples back. The clip tests cover how raw samples are made playable and how a deferred clip
 * puts off its synthesis until something reads it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

using engine::AudioClip;
using engine::NoiseDef;
using engine::SoundBank;
using engine::Synth;
using engine::ToneDef;

namespace {

// Counts sign changes between neighbouring samples, with zero taken as positive, so silence gives
// 0. A sine crosses twice per cycle: one second at 440 Hz gives about 880.
int ZeroCrossings(std::span<const float> s) {
    int n = 0;
    for (std::size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

// The sum is kept in double because a long clip adds up hundreds of thousands of small squares.
// The span must not be empty, or 0 / 0 gives NaN.
float Rms(std::span<const float> s) {
    double sum = 0;
    for (float v : s) sum += static_cast<double>(v) * v;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

TEST(SoundBankTest, ClipsHaveTheirLengthsAndSafeLevels) {
    struct Case {
        const char* name;
        float seconds;
    };
    const std::vector<Case> cases = {
        {"hit", 0.35f}, {"shoot", 0.45f}, {"win", 1.0f},   {"lose", 1.3f},
        {"click", 0.06f}, {"countdown", 0.25f}, {"rankup", 1.7f}, {"music", 10.0f},
    };
    // A sound added to the bank without a row in the table fails here.
    ASSERT_EQ(SoundBank::names().size(), cases.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AudioClip clip = SoundBank::Get(c.name);
        ASSERT_FALSE(clip.empty());
        EXPECT_EQ(clip.name(), c.name);
        EXPECT_NEAR(clip.length(), c.seconds, 1e-3);
        float peak = 0;
        for (float s : clip.samples()) peak = std::max(peak, std::abs(s));
        // The upper bound leaves headroom below full scale at 1.0, and the lower one catches a
        // clip that came out nearly silent.
        EXPECT_LE(peak, 0.9f);
        EXPECT_GE(peak, 0.5f);
        // Sound ends in silence rather than being cut off (the music wraps instead; see below).
        if (std::string(c.name) != "music") {
            EXPECT_LT(std::abs(clip.samples().back()), 0.01f);
        }
    }
}

TEST(SoundBankTest, MusicLoopsWithoutASeam) {
    const auto s = SoundBank::Get("music").samples();
    float largestStep = 0;
    for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    // When the clip loops, its last sample is followed by its first. That jump must be no larger
    // than the largest one inside the clip, or it could be heard as a click.
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
    EXPECT_GT(Rms(s), 0.05f);  // audible throughout, not a short tune in silence
}

TEST(SoundBankTest, UnknownNameGivesAnEmptyClip) {
    // The capture has to be in place before the lookup, whose message it collects.
    engine::LogCapture log;
    EXPECT_TRUE(SoundBank::Get("trumpet").empty());
    EXPECT_TRUE(log.Contains("trumpet"));
}

TEST(SynthTest, TonePitchFollowsItsSweep) {
    struct Case {
        float fromHz, toHz;
        float meanHz;  // an even musical glide averages (to - from) / ln(to / from)
    };
    // Both sweeps average 660 / ln 4, about 476 Hz, and so about 952 crossings in one second. The
    // steady tone states its mean directly because the formula would be 0 / 0.
    for (const Case c : {Case{440, 440, 440}, Case{220, 880, 660 / std::log(4.0f)}, Case{880, 220, 660 / std::log(4.0f)}}) {
        Synth synth(1.0f);
        synth.Tone({.duration = 1.0f, .fromHz = c.fromHz, .toHz = c.toHz, .volume = 1,
                    .envelope = {.attack = 0, .decay = 0, .sustain = 1, .release = 0}});
        EXPECT_NEAR(ZeroCrossings(synth.samples()), 2 * c.meanHz, 3) << c.fromHz << " to " << c.toHz;
    }
}

TEST(SynthTest, SoundPastTheEndWrapsOnlyInALoopingBuffer) {
    // Runs from 0.9 s to 1.1 s, so the last 0.1 s falls past the end of a one-second buffer.
    const ToneDef late{.start = 0.9f, .duration = 0.2f, .volume = 1, .envelope = {.sustain = 1, .release = 0}};
    Synth once(1.0f), looping(1.0f, true);
    once.Tone(late);
    looping.Tone(late);
    const std::size_t tenthOfASecond = Synth::kSampleRate / 10;
    const auto head = [&](const Synth& s) { return Rms(s.samples().first(tenthOfASecond)); };
    EXPECT_EQ(head(once), 0.0f);
    // A full-scale sine has an RMS of about 0.707, so 0.5 asks for the wrapped tail at nearly full
    // level.
    EXPECT_GT(head(looping), 0.5f);
}

TEST(SynthTest, NoiseIsRepeatableAndEvenAcrossCutoffs) {
    const auto noise = [](std::uint32_t seed, float cutoff) {
        Synth s(0.5f);
        s.Noise({.duration = 0.5f, .fromCutoffHz = cutoff, .toCutoffHz = cutoff, .volume = 0.5f,
                 .envelope = {.attack = 0, .decay = 0, .sustain = 1, .release = 0}, .seed = seed});
        // Copied out because the synth, which holds the samples, ends with this lambda.
        return std::vector<float>(s.samples().begin(), s.samples().end());
    };
    EXPECT_EQ(noise(7, 2000), noise(7, 2000));
    EXPECT_NE(noise(7, 2000), noise(8, 2000));
    // The same seed on both sides leaves the cutoff as the only difference.
    const float low = Rms(noise(3, 300)), high = Rms(noise(3, 8000));
    EXPECT_NEAR(low / high, 1.0f, 0.25f);
    // Two gentle one-pole stages still let some hiss through: a quarter of the crossings is the
    // edge of what they give, a third leaves room.
    EXPECT_LT(ZeroCrossings(noise(3, 300)), ZeroCrossings(noise(3, 8000)) / 3);
}

TEST(SynthTest, NormalizeSetsThePeak) {
    Synth s(0.2f);
    s.Chord({.duration = 0.2f, .fromHz = 262, .toHz = 262, .volume = 0.6f}, {0, 4, 7});
    EXPECT_GT(s.peak(), 0.9f);  // three tones of 0.6 add up past full scale
    EXPECT_FLOAT_EQ(s.Normalize(0.8f).peak(), 0.8f);
    Synth silent(0.1f);
    // A silent buffer has peak 0, so scaling by 0.8 / peak would divide by zero. It has to stay
    // silent instead.
    EXPECT_EQ(silent.Normalize(0.8f).peak(), 0.0f);
}

TEST(AudioClipTest, FromSamplesKeepsSamplesPlayable) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> in = {0.25f, 2.0f, -3.0f, nan, inf};
    const AudioClip clip = AudioClip::FromSamples(in, 100, "odd");
    const std::vector<float> out(clip.samples().begin(), clip.samples().end());
    // Finite values are clamped to -1..1, while NaN and infinity both become 0; infinity is not
    // clamped to 1.
    EXPECT_EQ(out, (std::vector<float>{0.25f, 1.0f, -1.0f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(clip.length(), 0.05f);
    // The same samples give another id, so the id tells clips apart and not their content.
    EXPECT_NE(clip.id(), AudioClip::FromSamples(in, 100).id());

    engine::LogCapture log;
    EXPECT_TRUE(AudioClip::FromSamples(in, 0).empty());
    EXPECT_TRUE(AudioClip::FromSamples({}, 44100).empty());
    // One line for the zero sample rate and one for the missing samples.
    EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace

TEST(AudioClipTest, ADeferredClipIsMadeOnceWhenFirstRead) {
    int made = 0;
    const AudioClip clip = AudioClip::Deferred("later", [&made] {
        ++made;
        return Synth(0.1f).ToClip("later");
    });
    // Copied before the first read, so the pending synthesis itself has to be shared and not just
    // its result.
    const AudioClip copy = clip;
    EXPECT_EQ(clip.name(), "later");
    EXPECT_NE(clip.id(), 0u);
    EXPECT_EQ(made, 0) << "nothing is synthesised before a read";
    // Asking the copy for its length is the first read and runs the factory; the sample reads
    // after it reuse the result.
    EXPECT_NEAR(copy.length(), 0.1f, 0.01f);
    EXPECT_EQ(clip.samples().size(), copy.samples().size());
    EXPECT_EQ(made, 1) << "copies share the one synthesis";
}
