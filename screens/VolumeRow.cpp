/*
 * Wires one volume row in both directions: clicks set the volume, and the text follows the
 * volume's subscription rather than the clicks.
 */
#include "screens/VolumeRow.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace screens {

void BindVolumeRow(engine::Component& owner, engine::ReactiveProperty<int>& volume, const VolumeRow& row) {
    engine::Button* lower = row.lower.Get();
    engine::Button* raise = row.raise.Get();
    if (!lower || !raise || !row.value.Get()) return;
    owner.Own(volume.Subscribe([shown = row.value](int percent) {
        if (engine::Text* t = shown.Get()) t->text = std::to_string(percent) + "%";
    }));
    // Both handlers hold volume by reference, so it must outlive owner's subscriptions.
    owner.Own(lower->Clicked.Subscribe([&volume] { SoundVolumes::Set(volume, volume.Value() - SoundVolumes::kStep); }));
    owner.Own(raise->Clicked.Subscribe([&volume] { SoundVolumes::Set(volume, volume.Value() + SoundVolumes::kStep); }));
}

}  // namespace screens
