// The arenas in rotation, each a main disc and a ring of breakable parts with spawn points, its own
// scenery and its own lighting entry (from FieldLighting); and the default (title) lighting.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "arena/Field.h"
#include "arena/camera/LightSetting.h"
#include "content/data/MatchTuning.h"
#include "storage/SettingsCheck.h"
#include "storage/SettingsObject.h"

namespace content {

struct Stage {
    FieldDef field;
    LightSetting lighting;  // named after the field
};

// The arenas as data, the resource "Content/Fields" (FieldLooks below), read when the scene is
// made; the file is their only source, so every member is written there and a missing one is
// reported. Shipped: a sunny ice ring with a windmill, a sunset floe of angular pieces, and a snowy
// night glacier under a sky in two rings that crumble from the outside in.
std::vector<Stage> Stages();

// A radius between the field's main radius and its outer radius (MatchTuning): main + share ×
// (outer − main) + offset, so the arenas follow the tuning of the field's size.
struct RadiusLook {
    float share = 0, offset = 0;
    template <class V>
    void Fields(V& v) {
        v("share", share)("offset", offset);
    }
};

// A slab's colours: its top face and its sides.
struct PartLook {
    engine::Color top{0, 0, 0, 0}, side{0, 0, 0, 0};
    template <class V>
    void Fields(V& v) {
        v("top", top)("side", side);
    }
};

// The unbreakable disc in the middle.
struct DiscLook {
    RadiusLook radius;
    int segments = 0;
    PartLook look;
    template <class V>
    void Fields(V& v) {
        v("radius", radius)("segments", segments)("look", look);
    }
};

// A ring of `count` breakable parts, the first starting at `firstAngle` degrees; later rings break first.
struct RingLook {
    RadiusLook inner, outer;
    int count = 0, segmentsPerPart = 0;
    float firstAngle = 0;
    PartLook look;
    template <class V>
    void Fields(V& v) {
        v("inner", inner)("outer", outer)("count", count)("segmentsPerPart", segmentsPerPart)("firstAngle", firstAngle)("look", look);
    }
};

// A piece of scenery on an islet: a "pine" (`size` its height), a "windmill" (`angle` its facing) or
// an "iceSpike" (`size` its height, `angle` its lean).
struct SceneryLook {
    std::string kind;
    TuningVec3 position;
    float size = 0, angle = 0;
    template <class V>
    void Fields(V& v) {
        v("kind", kind)("position", position)("size", size)("angle", angle);
    }
};

// A rocky islet in the sea around the field, snow on top, with scenery on it.
struct IsletLook {
    TuningVec3 position;
    float radius = 0;
    engine::Color rock{0, 0, 0, 0}, cap{0, 0, 0, 0};
    std::vector<SceneryLook> scenery;
    template <class V>
    void Fields(V& v) {
        v("position", position)("radius", radius)("rock", rock)("cap", cap)("scenery", scenery);
    }
};

// A gradient sky behind the arena; `shown` false: the lighting's own background.
struct SkyLook {
    bool shown = false;
    engine::Color top{0, 0, 0, 0}, bottom{0, 0, 0, 0};
    template <class V>
    void Fields(V& v) {
        v("shown", shown)("top", top)("bottom", bottom);
    }
};

struct FieldLook {
    std::string name;  // chooses the arena's lighting entry (FieldLighting)
    DiscLook mainDisc;
    std::vector<RingLook> rings;
    int spawnCount = 0;
    float spawnFirstAngle = 0;  // degrees; the spawn points stand on MatchTuning's spawn circle
    bool snowFall = false;
    std::vector<IsletLook> islets;
    SkyLook sky;
    template <class V>
    void Fields(V& v) {
        v("name", name)("mainDisc", mainDisc)("rings", rings)("spawnCount", spawnCount)("spawnFirstAngle", spawnFirstAngle)(
            "snowFall", snowFall)("islets", islets)("sky", sky);
    }
};

struct FieldLooks {
    float gapDegrees = 0;  // left open between neighbouring parts, so the pieces read as pieces
    std::vector<FieldLook> fields;

    // The scenery whose kind is none of the three, with their paths.
    std::vector<SettingsProblem> UnknownWords() const;

    static std::unique_ptr<FieldLooks> Create() { return std::make_unique<FieldLooks>(); }
    // The resource, its problems logged.
    static FieldLooks Load();
    static constexpr const char* kResource = "Content/Fields.json";
    template <class V>
    void Fields(V& v) {
        v("gapDegrees", gapDegrees)("fields", fields);
    }
};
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
