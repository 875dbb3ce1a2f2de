// The master, music and effects volume rows shared by the settings screen and the pause panel: the
// rows' names (their elements and labels are in the two screens' layout files), and the wiring of one row (its − and + buttons step its SoundVolumes
// value by SoundVolumes::kStep, its value text shows the percent). Main thread only.
#pragma once

#include <cstddef>
#include <string>

#include "arena/SoundVolumes.h"
#include "engine/scene/WeakRef.h"

namespace engine {
class Button;
class Component;
class Text;
}  // namespace engine

namespace screens {

struct VolumeRowDef {
    const char* name;  // layout elements: <name>Label, <name>Lower, <name>Value, <name>Raise (maybe prefixed)
    engine::ReactiveProperty<int> SoundVolumes::*volume;
};

inline constexpr VolumeRowDef kVolumeRows[] = {{"MasterVolume", &SoundVolumes::RPMasterVolume},
                                               {"MusicVolume", &SoundVolumes::RPMusicVolume},
                                               {"EffectsVolume", &SoundVolumes::RPEffectsVolume}};

// One row's widgets.
struct VolumeRow {
    engine::WeakRef<engine::Button> lower;
    engine::WeakRef<engine::Button> raise;
    engine::WeakRef<engine::Text> value;
};

// Binds each row's widgets by their layout names, <prefix><name>Lower, ...Raise and ...Value, in
// the order of kVolumeRows (a screen component's BindFields calls it).
template <class B, std::size_t N>
void BindVolumeRowFields(B& bind, VolumeRow (&rows)[N], const std::string& prefix = "") {
    static_assert(N == std::size(kVolumeRows));
    for (std::size_t i = 0; i < N; ++i) {
        const std::string name = prefix + kVolumeRows[i].name;
        bind((name + "Lower").c_str(), rows[i].lower)((name + "Raise").c_str(), rows[i].raise)((name + "Value").c_str(),
                                                                                                rows[i].value);
    }
}

// Wires the row to `volume`; the subscriptions live as long as `owner`. Rows missing a widget are
// left alone.
void BindVolumeRow(engine::Component& owner, engine::ReactiveProperty<int>& volume, const VolumeRow& row);

}  // namespace screens
