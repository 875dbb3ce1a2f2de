/*
 * Builds the game's effects and its background tune out of tones and filtered noise. Each recipe
 * function layers sounds into a Synth, scales the mix to a set peak and turns it into a clip. A
 * table pairs names with recipes; Get finds a name there, wraps the recipe in a deferred clip and
 * keeps that clip in a map for later requests. Within a recipe the layer volumes matter only
 * against each other, since Normalize sets the final peak.
 */
#include "engine/audio/SoundBank.h"

#include <array>
#include <map>
#include <string>

#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

float Hz(int midiNote) { return Synth::NoteHz(midiNote); }

// A struck sound: instant rise, a fall to nothing over the whole duration.
Envelope Struck(float duration, float curve = 2) { return {0.002f, duration, 0, 0.01f, curve}; }

// Struck(0.28f) reaches zero at 0.002 + 0.28 = 0.282 s, inside the tone's 0.3 s, so the sound is
// already silent when it stops. Keep the fall shorter than the duration when changing either.
AudioClip Hit() {
    return Synth(0.35f)
        .Tone({.duration = 0.3f, .fromHz = 150, .toHz = 45, .volume = 0.9f, .envelope = Struck(0.28f)})
        .Noise({.duration = 0.12f, .fromCutoffHz = 1500, .toCutoffHz = 200, .volume = 0.3f,
                .envelope = Struck(0.11f)})
        .Normalize(0.8f)
        .ToClip("hit");
}

AudioClip Shoot() {
    // Shared by both layers so they rise and fall together: the peak is at 0.15 s and silence at
    // 0.15 + 0.25 = 0.40 s, just before the 0.42 s duration runs out.
    const Envelope swell{0.15f, 0.25f, 0, 0.02f, 1.5f};
    return Synth(0.45f)
        .Noise({.duration = 0.42f, .fromCutoffHz = 300, .toCutoffHz = 3500, .volume = 0.8f, .envelope = swell})
        .Tone({.duration = 0.42f, .fromHz = 300, .toHz = 900, .volume = 0.12f, .envelope = swell})
        .Normalize(0.7f)
        .ToClip("shoot");
}

// Notes of a short phrase, one after another, each a little shorter than its step so they ring apart.
void Phrase(Synth& synth, std::initializer_list<int> notes, float step, Wave wave, float volume) {
    float at = 0;
    for (int note : notes) {
        // At a 0.11 s step the note lasts about 0.104 s, and attack, decay and release need 0.095
        // s of it; with a much shorter step the release would cut into the decay.
        synth.Tone({.start = at, .duration = step * 0.95f, .fromHz = Hz(note), .toHz = Hz(note), .volume = volume,
                    .wave = wave, .envelope = {0.005f, 0.06f, 0.6f, 0.03f}});
        at += step;
    }
}

AudioClip Win() {
    Synth synth(1.0f);
    Phrase(synth, {72, 76, 79}, 0.11f, Wave::Square, 0.3f);
    // Starts where the three 0.11 s steps end. Intervals 0, 3 and 8 over note 76 give 76, 79 and
    // 84, a C major chord with E at the bottom. It ends at 0.98 s; anything past the 1 s buffer
    // would be cut off.
    synth.Chord({.start = 0.33f, .duration = 0.65f, .fromHz = Hz(76), .toHz = Hz(76), .volume = 0.25f,
                 .wave = Wave::Triangle, .envelope = {0.005f, 0.15f, 0.5f, 0.3f}},
                {0, 3, 8});
    return synth.Normalize(0.8f).ToClip("win");
}

AudioClip Lose() {
    Synth synth(1.3f);
    Phrase(synth, {67, 64, 60}, 0.22f, Wave::Triangle, 0.4f);
    // Follows the three 0.22 s steps at 0.66 s and slides down four semitones, from note 59 to 55.
    synth.Tone({.start = 0.66f, .duration = 0.6f, .fromHz = Hz(59), .toHz = Hz(55), .volume = 0.4f,
                .wave = Wave::Triangle, .envelope = {0.01f, 0.1f, 0.7f, 0.35f}});
    return synth.Normalize(0.75f).ToClip("lose");
}

AudioClip Click() {
    return Synth(0.06f)
        .Tone({.duration = 0.05f, .fromHz = 1400, .toHz = 900, .volume = 0.6f, .envelope = Struck(0.045f)})
        .Normalize(0.6f)
        .ToClip("click");
}

AudioClip Countdown() {
    return Synth(0.25f)
        .Tone({.duration = 0.2f, .fromHz = 880, .toHz = 880, .volume = 0.5f, .wave = Wave::Square,
               .envelope = {0.005f, 0.05f, 0.6f, 0.08f}})
        .Normalize(0.7f)
        .ToClip("countdown");
}

AudioClip Rankup() {
    Synth synth(1.7f);
    Phrase(synth, {67, 72, 76}, 0.12f, Wave::Square, 0.3f);
    const ToneDef top{.start = 0.36f, .duration = 0.24f, .fromHz = Hz(79), .toHz = Hz(79), .volume = 0.3f,
                      .wave = Wave::Square, .envelope = {0.005f, 0.06f, 0.7f, 0.03f}};
    synth.Tone(top);
    ToneDef chord = top;
    // The top note fills 0.36 to 0.60 s, so the chord follows it directly and rings until 1.65 s,
    // within the 1.7 s buffer.
    chord.start = 0.6f;
    chord.duration = 1.05f;
    chord.fromHz = chord.toHz = Hz(72);
    chord.volume = 0.2f;
    chord.envelope = {0.01f, 0.3f, 0.5f, 0.5f};
    synth.Chord(chord, {0, 4, 7, 12});
    chord.wave = Wave::Triangle;
    // Two octaves below the chord's root, with the chord's timing, envelope and volume.
    chord.fromHz = chord.toHz = Hz(48);
    synth.Tone(chord);
    return synth.Normalize(0.8f).ToClip("rankup");
}

// Four bars of I–V–vi–IV in C at 96 beats a minute (10 s): a soft pad, a bass on the strong beats,
// a shaker on the off-beats and a simple melody. Notes that ring past the end wrap to the start.
AudioClip Music() {
    constexpr float kBeat = 60.0f / 96.0f;
    constexpr int kBeatsPerBar = 4;
    struct Bar {
        int root;  // bass note
        std::array<int, 3> pad;
    };
    constexpr std::array<Bar, 4> bars{{
        {36, {60, 64, 67}},  // C
        {43, {55, 59, 62}},  // G
        {45, {57, 60, 64}},  // Am
        {41, {53, 57, 60}},  // F
    }};
    struct Note {
        float beat, beats;
        int note;
    };
    constexpr std::array<Note, 16> melody{{
        {0, 1.5f, 76}, {1.5f, 0.5f, 74}, {2, 1, 72}, {3, 1, 67},
        {4, 1.5f, 74}, {5.5f, 0.5f, 71}, {6, 2, 67},
        {8, 1, 72}, {9, 1, 76}, {10, 1.5f, 81}, {11.5f, 0.5f, 79},
        {12, 1.5f, 77}, {13.5f, 0.5f, 76}, {14, 1, 74}, {15, 1, 72},
    }};

    // 0.625 s a beat × 4 beats × 4 bars = 10 s. The length must stay a whole number of bars, or
    // the beat would stumble at each repeat.
    Synth synth(kBeat * kBeatsPerBar * static_cast<float>(bars.size()), true);
    for (std::size_t b = 0; b < bars.size(); ++b) {
        const float barStart = kBeat * kBeatsPerBar * static_cast<float>(b);
        // A pad chord lasts 2.8 s in a 2.5 s bar, so its fade overlaps the slow rise of the next.
        // The last one starts at 7.5 s, and its final 0.3 s are mixed into the start of the
        // buffer.
        for (int note : bars[b].pad)
            synth.Tone({.start = barStart, .duration = kBeat * kBeatsPerBar + 0.3f, .fromHz = Hz(note),
                        .toHz = Hz(note), .volume = 0.1f, .wave = Wave::Triangle,
                        .envelope = {0.4f, 0.6f, 0.7f, 0.6f}});
        for (int beat : {0, 2})
            synth.Tone({.start = barStart + kBeat * static_cast<float>(beat), .duration = kBeat * 1.6f,
                        .fromHz = Hz(bars[b].root), .toHz = Hz(bars[b].root), .volume = 0.35f,
                        .envelope = {0.01f, 0.3f, 0.4f, 0.2f}});
        // The seeds run from 1 to 16 over the four bars, so the shaker hits differ from one
        // another. The + 1 avoids seed 0, which Noise treats as 1 and which would make the first
        // two hits alike.
        for (int beat = 0; beat < kBeatsPerBar; ++beat)
            synth.Noise({.start = barStart + kBeat * (static_cast<float>(beat) + 0.5f), .duration = 0.06f,
                         .fromCutoffHz = 7000, .toCutoffHz = 5000, .volume = 0.03f, .envelope = Struck(0.05f),
                         .seed = static_cast<std::uint32_t>(b * kBeatsPerBar + beat + 1)});
    }
    // Beats count from the start of the tune, not of the bar: beat 5.5 falls at 3.4375 s, in the
    // second bar.
    for (const Note& n : melody)
        synth.Tone({.start = kBeat * n.beat, .duration = kBeat * n.beats * 0.95f, .fromHz = Hz(n.note),
                    .toHz = Hz(n.note), .volume = 0.22f, .envelope = {0.02f, 0.25f, 0.5f, 0.12f}});
    return synth.Normalize(0.6f).ToClip("music");
}

struct Entry {
    std::string_view name;
    AudioClip (*make)();
};
constexpr std::array<Entry, 8> kEntries{{
    {"hit", Hit},
    {"shoot", Shoot},
    {"win", Win},
    {"lose", Lose},
    {"click", Click},
    {"countdown", Countdown},
    {"rankup", Rankup},
    {"music", Music},
}};

// Copied from kEntries at compile time, in table order, so names() can return a span over storage
// that lasts for the whole program and stays in step with the table.
constexpr auto kNames = [] {
    std::array<std::string_view, kEntries.size()> names{};
    for (std::size_t i = 0; i < kEntries.size(); ++i) names[i] = kEntries[i].name;
    return names;
}();

}  // namespace

AudioClip SoundBank::Get(std::string_view name) {
    // std::less<> lets find take the string_view as it is, without building a string for each
    // lookup.
    static std::map<std::string, AudioClip, std::less<>> made;
    if (auto found = made.find(name); found != made.end()) return found->second;
    // The recipe is passed on as a function and not called here, so a first lookup does no
    // synthesis itself. An unknown name is not stored, so it warns on each request.
    for (const Entry& e : kEntries)
        if (e.name == name) return made.emplace(std::string(name), AudioClip::Deferred(std::string(name), e.make)).first->second;
    Log::Warning("audio: no sound named '" + std::string(name) + "'");
    return {};
}

std::span<const std::string_view> SoundBank::names() { return kNames; }

}  // namespace engine
