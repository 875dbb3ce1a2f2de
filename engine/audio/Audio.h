// The game's sound: one-shot effects and one music source that can be muted, over a backend (the
// sound device through SDL_mixer, or the headless NullAudio). Before Init, after Shutdown and when
// no sound device could be opened every call is a silent no-op, never an error. Main thread only.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/fwd.h"

namespace engine {

class Audio {
public:
    // Opens the sound device, closing any backend in use. Without a device it logs one line and
    // stays silent. The mute and master volume set so far carry over.
    static void Init();
    // Uses a recording NullAudio instead of a device and returns it; it lives until Shutdown or
    // the next Init.
    static NullAudio& InitHeadless();
    // Stops every sound, closes the device and returns the volumes, the mute and the suspension to
    // their defaults.
    static void Shutdown();
    // A sound device is open and playing.
    static bool hasDevice();

    // `volume` in [0, 1] (clamped), scaled by the master volume. An empty clip plays nothing.
    static void PlayOneShot(const AudioClip& clip, float volume = 1);
    // Plays on the music source, replacing what it played. Muting leaves it running silently, so
    // unmuting resumes where the music has got to.
    static void PlayMusic(const AudioClip& clip, bool loop = true);
    static void StopMusic();
    static void SetMusicMuted(bool muted);
    static bool musicMuted();
    // Scales every sound, in [0, 1] (clamped); 1 by default.
    static void SetMasterVolume(float volume);
    static float masterVolume();
    // Scale the music and the one-shot effects under the master volume, in [0, 1]; 1 by default.
    static void SetMusicVolume(float volume);
    static float musicVolume();
    static void SetEffectsVolume(float volume);
    static float effectsVolume();
    // While suspended (the game is paused) everything is silent: the music runs on at no volume and
    // one-shots are dropped. Independent of the mute and the volumes, which it leaves as they are.
    static void SetSuspended(bool suspended);
    static bool suspended();
};

}  // namespace engine
