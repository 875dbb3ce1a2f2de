/*
 * Routes sound requests to whichever backend is open and keeps the mute, the suspension and the
 * volumes in one shared State. Init or InitHeadless installs the backend; without one, play calls
 * do nothing while settings are still stored. A change to the mute, the suspension or the master
 * or music volume reaches the playing music at once, whereas an effect takes its volume when it
 * starts.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/audio/NullAudio.h"
#include "engine/audio/detail/SoundDevice.h"
#include "engine/core/Log.h"
#include "engine/core/StderrCapture.h"

namespace engine {

namespace {

struct State {
    std::unique_ptr<AudioBackend> backend;
    bool device = false;
    bool musicMuted = false;
    bool suspended = false;
    float master = 1;
    float music = 1;
    float effects = 1;
};

State& S() {
    static State state;
    return state;
}

// NaN and infinities become 0, as clamp alone would let NaN through; 1.7 becomes 1.
float Volume01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// With master 0.5 and music 0.8 this gives 0.4; muting or suspending gives 0 but leaves both
// stored volumes alone, so lifting it brings back 0.4.
float MusicVolume() { return S().musicMuted || S().suspended ? 0.0f : S().master * S().music; }

void ApplyMusicVolume() {
    if (S().backend) S().backend->SetMusicVolume(MusicVolume());
}

void CloseBackend() {
    S().backend.reset();
    S().device = false;
}

}  // namespace

void Audio::Init() {
    // Only the backend and the device flag are reset here, so the other settings survive a second
    // Init.
    CloseBackend();
    auto opened = [] {
        // The sound libraries print their probing (no card, no server) to stderr; it goes to the log.
        StderrCapture quiet("audio");
        return detail::OpenSoundDevice();
    }();
    if (!opened.audio) {
        Log::Info("audio: no sound device (" + opened.error + "); the game stays silent");
        return;
    }
    S().backend = std::move(opened.audio);
    S().device = true;
}

NullAudio& Audio::InitHeadless() {
    CloseBackend();
    auto null = std::make_unique<NullAudio>(true);
    // Taken before the move; it stays valid because only ownership of the heap object passes to
    // State.
    NullAudio& ref = *null;
    S().backend = std::move(null);
    return ref;
}

void Audio::Shutdown() {
    CloseBackend();
    S() = State{};
}

bool Audio::hasDevice() { return S().device; }

void Audio::PlayOneShot(const AudioClip& clip, float volume) {
    if (S().backend && !clip.empty() && !S().suspended)
        S().backend->PlayOneShot(clip, Volume01(volume) * S().master * S().effects);
}

void Audio::PlayMusic(const AudioClip& clip, bool loop) {
    if (!S().backend) return;
    if (clip.empty()) {
        S().backend->StopMusic();
        return;
    }
    S().backend->PlayMusic(clip, loop, MusicVolume());
}

void Audio::StopMusic() {
    if (S().backend) S().backend->StopMusic();
}

void Audio::SetMusicMuted(bool muted) {
    S().musicMuted = muted;
    ApplyMusicVolume();
}

bool Audio::musicMuted() { return S().musicMuted; }

void Audio::SetMasterVolume(float volume) {
    S().master = Volume01(volume);
    ApplyMusicVolume();
}

float Audio::masterVolume() { return S().master; }

void Audio::SetMusicVolume(float volume) {
    S().music = Volume01(volume);
    ApplyMusicVolume();
}

float Audio::musicVolume() { return S().music; }

void Audio::SetEffectsVolume(float volume) { S().effects = Volume01(volume); }
float Audio::effectsVolume() { return S().effects; }

void Audio::SetSuspended(bool suspended) {
    S().suspended = suspended;
    ApplyMusicVolume();
}

bool Audio::suspended() { return S().suspended; }

}  // namespace engine
