// The arenas in rotation, each a main disc and a ring of breakable parts with spawn points, its own
// scenery and its own lighting entry (from FieldLighting); and the default (title) lighting.
#pragma once

#include <string>
#include <vector>

#include "arena/Field.h"
#include "arena/camera/LightSetting.h"
#include "storage/SettingsObject.h"

namespace content {

struct Stage {
    FieldDef field;
    LightSetting lighting;  // named after the field
};

// Three arenas: a sunny ice ring with a windmill, a sunset floe of angular pieces, and a snowy
// night glacier under a sky in two rings that crumble from the outside in.
std::vector<Stage> Stages();
LightSetting DefaultLighting();

// The lighting of the title and of each arena, by the arena's name, as data: the values below are
// the built-in defaults and the one place they are written; a resources/Settings/FieldLighting.json
// (none ships) would hold only what differs. An arena without an
// entry is lit like the title.
struct FieldLighting : SettingsObject<FieldLighting> {
    LightSetting title{.name = "Default",
                       .SunColor = {1.0f, 0.97f, 0.92f, 1},
                       .SeaColor = {0.22f, 0.6f, 0.85f, 1},
                       .Ambient = {0.65f, 0.72f, 0.85f, 1},
                       .FogColor = {0.8f, 0.88f, 0.97f, 1},
                       .CameraColor = {0.62f, 0.8f, 0.96f, 1},
                       .showDefaultDirectionalLight = true,
                       .showFog = false,
                       .skyboxMat = nullptr};
    std::vector<LightSetting> fields{
        {.name = "SunnyRing",
         .SunColor = {1.0f, 0.97f, 0.9f, 1},
         .SeaColor = {0.2f, 0.62f, 0.85f, 1},
         .Ambient = {0.62f, 0.7f, 0.82f, 1},
         .FogColor = {0.78f, 0.88f, 0.97f, 1},
         .CameraColor = {0.6f, 0.8f, 0.97f, 1},
         .showDefaultDirectionalLight = true,
         .showFog = true,
         .skyboxMat = nullptr},
        {.name = "SunsetFloe",
         .SunColor = {1.0f, 0.72f, 0.5f, 1},
         .SeaColor = {0.35f, 0.42f, 0.75f, 1},
         .Ambient = {0.72f, 0.6f, 0.68f, 1},
         .FogColor = {0.98f, 0.72f, 0.62f, 1},
         .CameraColor = {0.99f, 0.7f, 0.55f, 1},
         .showDefaultDirectionalLight = true,
         .showFog = true,
         .skyboxMat = nullptr},
        {.name = "NightGlacier",
         .SunColor = {0.75f, 0.82f, 1.0f, 1},
         .SeaColor = {0.12f, 0.3f, 0.55f, 1},
         .Ambient = {0.45f, 0.5f, 0.72f, 1},
         .FogColor = {0.3f, 0.4f, 0.62f, 1},
         .CameraColor = {0.18f, 0.24f, 0.45f, 1},
         .showDefaultDirectionalLight = true,
         .showFog = true,
         .skyboxMat = nullptr},
    };

    // The entry named `fieldName`, else the title's lighting under that name.
    LightSetting For(const std::string& fieldName) const;

    void Init() { IsInitialized = true; }
    template <class V>
    void Fields(V& v) {
        v("title", title)("fields", fields);
    }
};

}  // namespace content
