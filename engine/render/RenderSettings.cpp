/*
 * Restores the shared render settings from a fresh set of defaults and drops their reference to
 * the sky material.
 */
#include "engine/render/RenderSettings.h"

#include "engine/render/Material.h"

namespace engine {

void RenderSettings::Reset() {
    const RenderSettingsDefaults d;
    ambientLight = d.ambientLight;
    ambientMode = d.ambientMode;
    fog = d.fog;
    fogColor = d.fogColor;
    fogStartDistance = d.fogStartDistance;
    fogEndDistance = d.fogEndDistance;
    skybox.reset();
}

}  // namespace engine
