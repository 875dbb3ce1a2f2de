/*
 * Writes one LightSetting into the sun, the sea material, the global render settings and the main
 * camera. A field is first resolved to a setting by its object's name. A sun, material or camera
 * that is absent is skipped and the rest still applies.
 */
#include "arena/camera/LightingController.h"

#include "arena/BreakablePart.h"
#include "arena/Field.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

void LightingController::ChangeLighting(const LightSetting& setting) {
    using engine::RenderSettings;
    if (engine::Light* sun = Light.Get()) {
        sun->color = setting.SunColor;
        // Switches the light's whole object, so anything else on that object goes with it.
        sun->gameObject().SetActive(setting.showDefaultDirectionalLight);
    }
    RenderSettings::ambientLight = setting.Ambient;
    if (waterMaterial) {
        waterMaterial->SetColor("_SunColor", setting.SunColor);
        waterMaterial->SetColor("_Color", setting.SeaColor);
    }
    RenderSettings::fog = setting.showFog;
    RenderSettings::fogColor = setting.FogColor;
    engine::Camera* camera = engine::Camera::main();
    if (camera) camera->backgroundColor = setting.CameraColor;
    if (setting.skyboxMat) {
        // The ambient mode stays as the previous setting left it.
        if (camera) camera->clearFlags = engine::CameraClearFlags::Skybox;
        RenderSettings::skybox = setting.skyboxMat;
    } else {
        // The skybox material of an earlier setting stays assigned; the solid clear flag makes the
        // camera show backgroundColor instead.
        RenderSettings::ambientMode = engine::AmbientMode::Flat;
        if (camera) camera->clearFlags = engine::CameraClearFlags::SolidColor;
    }
}

void LightingController::ChangeLighting(const Field& field) { ChangeLighting(SettingFor(field.gameObject().name)); }

// The reference points into FieldSettings or at Default, so it must not be kept across a change to
// that vector.
const LightSetting& LightingController::SettingFor(std::string_view fieldName) const {
    for (auto it = FieldSettings.rbegin(); it != FieldSettings.rend(); ++it)
        if (it->name == fieldName) return *it;
    return Default;
}
