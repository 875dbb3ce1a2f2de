// The sound output behind Audio: one-shot effects that overlap freely and one music source. Audio
// calls it on the main thread with volumes already scaled by the master volume and the music mute.
//
// Writing another backend: derive from AudioBackend, play each one-shot on its own voice (dropping
// or replacing the oldest when voices run out), keep one music voice whose volume can change while
// it plays, never fail a call (a backend that lost its device goes silent), and have Audio::Init
// construct it.
#pragma once

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // `volume` in [0, 1]. The clip is not empty.
    virtual void PlayOneShot(const AudioClip& clip, float volume) = 0;
    // Replaces the music playing, if any.
    virtual void PlayMusic(const AudioClip& clip, bool loop, float volume) = 0;
    virtual void StopMusic() = 0;
    virtual void SetMusicVolume(float volume) = 0;
};

}  // namespace engine
