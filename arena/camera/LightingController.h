// Gives each arena its own sun, ambient light, sea colour, fog, background and sky, chosen by the
// arena's object name, with a default for arenas without an entry. One per scene, made by the
// composition root; the field manager applies a field's lighting at the end of matching and the
// default at the title.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "arena/camera/LightSetting.h"
#include "engine/scene/WeakRef.h"
#include "engine/scene/Component.h"

namespace engine {
class Light;
class Material;
}  // namespace engine
class Field;

class LightingController : public engine::Component {
public:
    // The sun.
    engine::WeakRef<engine::Light> Light;
    // The sea's material; its "_SunColor" and "_Color" follow the setting.
    std::shared_ptr<engine::Material> waterMaterial;
    LightSetting Default;
    std::vector<LightSetting> FieldSettings;

    LightingController() { SetNeeds(NeedsNone); }

    void ResetLighting() { ChangeLighting(Default); }
    void ChangeLighting(const LightSetting& setting);
    void ChangeLighting(const Field& field);
    // The last entry named `fieldName`, or Default when none is.
    const LightSetting& SettingFor(std::string_view fieldName) const;
};
