// Plays the game's sound effects and owns the sound on/off switch, kept in the plain preference
// "soundOn" (1 on, 0 off); the music is muted exactly while the sound is off. One per scene, made
// by the composition root and handed over in the services structs. Effects overlap freely. Main
// thread only.
#pragma once

#include <functional>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

class GameAudioManager : public engine::Component {
public:
    static constexpr const char* SoundOnKey = "soundOn";

    // Configured per scene; an empty clip plays nothing.
    engine::AudioClip buttonClickClip;
    engine::AudioClip hitClip;
    engine::AudioClip shootClip;
    engine::AudioClip winClip;
    engine::AudioClip loseClip;
    // Shows the switch on the sound button (the on or the off picture); set by the screen that
    // has the button.
    std::function<void(bool soundOn)> soundIcon;

    bool soundOn = true;

    GameAudioManager() { SetNeeds(NeedsNone); }

    void Start() override;

    void toggleSound();
    void playButtonAudio() { playNewAudio(buttonClickClip); }
    void playHitAudio() { playNewAudio(hitClip); }
    void playShootAudio() { playNewAudio(shootClip); }
    void playWinClip() { playNewAudio(winClip); }
    void playLoseClip() { playNewAudio(loseClip); }
    // Plays `clip` once, unless the sound is off.
    void playNewAudio(const engine::AudioClip& clip);

private:
    void UpdateIcon();
};
