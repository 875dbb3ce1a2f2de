#include "arena/GameAudioManager.h"

#include "engine/audio/Audio.h"
#include "engine/prefs/Prefs.h"

void GameAudioManager::Start() {
    if (engine::Prefs::HasKey(SoundOnKey)) soundOn = engine::Prefs::GetInt(SoundOnKey) > 0;
    UpdateIcon();
}

void GameAudioManager::UpdateIcon() {
    if (soundIcon) soundIcon(soundOn);
    engine::Audio::SetMusicMuted(!soundOn);
}

void GameAudioManager::toggleSound() {
    soundOn = !soundOn;
    engine::Prefs::SetInt(SoundOnKey, soundOn ? 1 : 0);
    engine::Prefs::Save();
    UpdateIcon();
}

void GameAudioManager::playNewAudio(const engine::AudioClip& clip) {
    // Every one-shot of the engine's audio has its own voice, so effects overlap without a
    // short-lived source object per effect (which would allocate on every hit).
    if (!soundOn || clip.empty()) return;
    engine::Audio::PlayOneShot(clip);
}
