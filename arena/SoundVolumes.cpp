/*
 * Loads the three stored percentages at Awake and subscribes to the properties, so that a change
 * reaches the audio engine and then the preferences.
 */
#include "arena/SoundVolumes.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/prefs/Prefs.h"

namespace {
int Percent(int value) { return std::clamp(value, 0, 100); }
}  // namespace

void SoundVolumes::Set(engine::ReactiveProperty<int>& volume, int percent) { volume.SetValue(Percent(percent)); }

void SoundVolumes::Awake() {
    struct Binding {
        engine::ReactiveProperty<int>& volume;
        const char* key;
        void (*apply)(float);
    };
    const Binding bindings[] = {{RPMasterVolume, Keys::Master, &engine::Audio::SetMasterVolume},
                                {RPMusicVolume, Keys::Music, &engine::Audio::SetMusicVolume},
                                {RPEffectsVolume, Keys::Effects, &engine::Audio::SetEffectsVolume}};
    for (const Binding& b : bindings) {
        // Set before subscribing, so the first delivery carries the stored value: a stored 130
        // becomes 100 and is applied as 1.0. With nothing stored, the property's default of 100 is
        // applied.
        if (engine::Prefs::HasKey(b.key)) b.volume.SetValue(Percent(engine::Prefs::GetInt(b.key, 100)));
        // The first delivery only applies the stored value; later ones are the player's changes.
        bool first = true;
        // `first` is captured by copy, giving each volume its own flag.
        Own(b.volume.Subscribe([key = b.key, apply = b.apply, first](int percent) mutable {
            apply(static_cast<float>(percent) / 100.0f);
            if (std::exchange(first, false)) return;
            engine::Prefs::SetInt(key, percent);
            engine::Prefs::Save();
        }));
    }
}
