// The player's master, music and effects volumes, in percent (0..100, default 100), kept as plain
// preferences ("masterVolume", "musicVolume", "effectsVolume") beside the sound switch. Each value
// is applied to the engine's audio at once and saved when it changes; stored values outside 0..100
// are brought into range. The sound on/off switch stays GameAudioManager's. One per scene, made by
// the composition root; reads the preferences when created. Main thread only.
#pragma once

#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/Component.h"

class SoundVolumes : public engine::Component {
public:
    struct Keys {
        static constexpr const char* Master = "masterVolume";
        static constexpr const char* Music = "musicVolume";
        static constexpr const char* Effects = "effectsVolume";
    };
    static constexpr int kStep = 10;  // one press of a volume row's − or +

    engine::ReactiveProperty<int> RPMasterVolume{100};
    engine::ReactiveProperty<int> RPMusicVolume{100};
    engine::ReactiveProperty<int> RPEffectsVolume{100};

    SoundVolumes() { SetNeeds(NeedsNone); }

    // Sets a volume, clamped to 0..100.
    static void Set(engine::ReactiveProperty<int>& volume, int percent);

    void Awake() override;
};
