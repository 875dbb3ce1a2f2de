/*
 * Turns the arena records into stages. Stages() loads the data and hands each record to MakeStage,
 * which fills a field definition with slab parts, spawn points and scenery, then adds the lighting
 * found by the field's name. Slabs and scenery are kept as factories that hold their own copies of
 * the data, because they run with a scene after the loaded records are gone. Ring and disc sizes
 * are read from Tuning() while the stage is made, not when a factory runs.
 */
#include "content/data/FieldLooks.h"

#include <cmath>
#include <string>

#include "arena/FieldGround.h"
#include "arena/WindMillSails.h"
#include "content/data/Looks.h"
#include "content/data/ReadContent.h"
#include "content/data/MatchTuning.h"
#include "engine/physics/ConvexCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Primitives;
using engine::Scene;
using engine::Transform;
using engine::Vec3;

// Angle 0 points along +z and 90 along +x: radius 7.8 at 90 degrees gives x 7.8, z 0. SectorPart
// feeds it the slab's own angles, so both must measure angles the same way.
Vec3 OnCircle(float radius, float degrees, float y = 0) {
    const float a = degrees * engine::kDeg2Rad;
    return {radius * std::sin(a), y, radius * std::cos(a)};
}

// A slab part on its own root (mesh and hull collider there) with its "center" marker on top.
engine::Template SectorPart(engine::RingSectorDef def, PartLook look, std::string name) {
    return [def, look, name](Scene& scene, Transform* parent) -> GameObject& {
        GameObject& part = scene.CreateGameObject(name, parent);
        // The colours sit in the vertices, top in submesh 0 and side in submesh 1, and the two
        // materials stay white so that they don't tint them.
        auto mesh = Tinted(Primitives::RingSector(def), {look.top, look.side});
        part.AddComponent<engine::MeshRenderer>(mesh, Lit({1, 1, 1, 1}))
            .SetSharedMaterials({Lit({1, 1, 1, 1}), Lit({1, 1, 1, 1})});
        // The hull is built from the mesh's own vertices. It closes a hollow inner arc with a
        // straight chord, so a 45 degree part with inner radius 4.5 reaches about 0.34 further
        // inwards than its mesh.
        std::vector<Vec3> points;
        for (const auto& v : mesh->vertices()) points.push_back(v.position);
        part.AddComponent<engine::ConvexCollider>().SetPoints(std::move(points));
        part.AddComponent<GroundSector>(def);
        GameObject& center = scene.CreateGameObject("center", &part.transform());
        // Midway in radius and angle, half a thickness up: a part from 4.5 to 12.5 and 0 to 90
        // degrees, 1.2 thick, has its marker at radius 8.5, 45 degrees, height 0.6.
        const float midRadius = (def.innerRadius + def.outerRadius) * 0.5f;
        center.transform().SetLocalPosition(OnCircle(midRadius, (def.startAngle + def.endAngle) * 0.5f, def.thickness * 0.5f));
        return part;
    };
}

// With main 4.5 and outer 12.5, share 0.5 and offset 0.1 give 8.6. The share is not clamped, so
// values outside 0 to 1 reach past the two radii.
float Radius(RadiusLook r) {
    return Tuning().fieldMainRadius + r.share * (Tuning().fieldOuterRadius - Tuning().fieldMainRadius) + r.offset;
}

// A ring's parts, in child order.
void AddRing(FieldDef& def, const RingLook& ring, float gapDegrees) {
    const float span = 360.0f / static_cast<float>(ring.count);
    for (int i = 0; i < ring.count; ++i) {
        // Half the gap is taken from each end of a part. Eight parts with a gap of 2 from angle 0
        // have a span of 45, so the first runs from 1 to 44 and the second from 46 to 89.
        const float start = ring.firstAngle + span * static_cast<float>(i) + gapDegrees * 0.5f;
        engine::RingSectorDef sector{Radius(ring.inner), Radius(ring.outer), start, start + span - gapDegrees, Tuning().fieldThickness,
                                     ring.segmentsPerPart};
        // Numbering runs on across rings: after a ring of eight, the next one starts at Part9.
        def.breakableParts.push_back(SectorPart(sector, ring.look, "Part" + std::to_string(def.breakableParts.size() + 1)));
    }
}

// The disc is a sector with no inner radius and a full turn, so it gets the same collider and
// GroundSector set-up as the breakable parts.
void AddMainDisc(FieldDef& def, const DiscLook& disc) {
    def.mainPart = SectorPart({0, Radius(disc.radius), 0, 360, Tuning().fieldThickness, disc.segments}, disc.look, "MainPart");
}

// Points are evenly spaced at the height of the slab's top face. A count of 4 with offset 45 gives
// 45, 135, 225 and 315 degrees; a count of 0 adds none.
void AddSpawnCircle(FieldDef& def, int count, float offsetDegrees) {
    for (int i = 0; i < count; ++i)
        def.spawnPoints.push_back(OnCircle(Tuning().spawnRadius, offsetDegrees + 360.0f * static_cast<float>(i) / static_cast<float>(count),
                                           Tuning().fieldThickness * 0.5f));
}

// A rocky islet rising from the sea at `position` (in the field's space), as a parent for scenery.
Transform& Islet(Scene& scene, Transform& parent, Vec3 position, float radius, Color rock, Color snowCap) {
    // The islet object itself stays unscaled and only its pieces are stretched, so scenery
    // parented to it keeps its own size. The rock hangs below the origin, which makes height 0 the
    // ground for scenery. Rock and snow share the 20 degree turn so their seven sides line up.
    GameObject& islet = scene.CreateGameObject("Islet", &parent);
    islet.transform().SetLocalPosition(position);
    AddPiece(scene, islet.transform(), {"Rock", Primitives::Cylinder(radius, 1, 7), rock, {0, -1.8f, 0}, {0, 20, 0}, {1, 3.6f, 1}});
    AddPiece(scene, islet.transform(), {"Snow", Primitives::Cylinder(radius * 1.05f, 1, 7), snowCap, {0, 0.05f, 0}, {0, 20, 0}, {1, 0.3f, 1}});
    return islet.transform();
}

// `position` is the foot of the tree and every measure scales with `height`. Three tiers of equal
// height narrow by a quarter each: a pine of height 2 has needles 1.1, 0.825 and 0.55 wide,
// centred at 0.9, 1.34 and 1.78.
void AddPine(Scene& scene, Transform& parent, Vec3 position, float height) {
    const Color needles{0.18f, 0.55f, 0.38f, 1};
    AddPiece(scene, parent, {"Trunk", Primitives::Cylinder(0.12f, 1, 5), palette::wood, position + Vec3{0, height * 0.15f, 0}, {}, {1, height * 0.3f, 1}});
    for (int tier = 0; tier < 3; ++tier) {
        const float s = 1.0f - 0.25f * static_cast<float>(tier);
        AddPiece(scene, parent, {"Needles", Primitives::Cone(0.5f, 1, 6), needles,
                                 position + Vec3{0, height * (0.45f + 0.22f * static_cast<float>(tier)), 0}, {}, {height * 0.55f * s, height * 0.4f, height * 0.55f * s}});
        AddPiece(scene, parent, {"SnowTip", Primitives::Cone(0.5f, 1, 6), palette::snow,
                                 position + Vec3{0, height * (0.55f + 0.22f * static_cast<float>(tier)), 0}, {}, {height * 0.3f * s, height * 0.18f, height * 0.3f * s}});
    }
}

// Pieces are placed in the mill's own space with the front towards +z, so `facingDegrees` turns
// door and sails together.
void AddWindmill(Scene& scene, Transform& parent, Vec3 position, float facingDegrees) {
    GameObject& mill = scene.CreateGameObject("Windmill", &parent);
    mill.transform().SetLocalPosition(position);
    mill.transform().SetLocalEulerAngles({0, facingDegrees, 0});
    Transform& t = mill.transform();
    AddPiece(scene, t, {"Tower", Primitives::Cone(1.0f, 1, 8), {0.96f, 0.92f, 0.84f, 1}, {0, 2.2f, 0}, {}, {1.6f, 4.4f, 1.6f}});
    AddPiece(scene, t, {"Cap", Primitives::Cone(0.6f, 1, 8), {0.85f, 0.25f, 0.2f, 1}, {0, 4.7f, 0}, {}, {1.3f, 1.2f, 1.3f}});
    AddPiece(scene, t, {"Door", Primitives::Box(), palette::wood, {0, 0.5f, 0.62f}, {-10, 0, 0}, {0.45f, 1.0f, 0.1f}});
    // Hub and sails hang on an object of their own, so turning it leaves the tower still.
    GameObject& sails = scene.CreateGameObject("Sails", &t);
    sails.transform().SetLocalPosition({0, 4.1f, 0.8f});
    // The sails are laid out in this object's y-z plane; the quarter turn brings that plane round
    // to face the mill's front.
    sails.transform().SetLocalEulerAngles({0, 90, 0});
    sails.AddComponent<WindMillSails>();
    AddPiece(scene, sails.transform(), {"Hub", Primitives::Sphere(0.2f, 0), palette::wood, {}, {}, {1, 1, 1}});
    // Each box is 2.6 long and centred 1.4 out, so it runs from 0.1 to 2.7 from the hub. The turn
    // about x matches its place on the circle, which keeps the long side pointing outwards.
    for (int i = 0; i < 4; ++i)
        AddPiece(scene, sails.transform(), {"Sail", Primitives::Box(), {0.98f, 0.96f, 0.9f, 1},
                                            Vec3{0, std::sin(i * engine::kPi / 2), std::cos(i * engine::kPi / 2)} * 1.4f, {static_cast<float>(i) * 90, 0, 0}, {0.06f, 0.45f, 2.6f}});
}

// One `lean` drives all three angles: 10 gives 10, 20 and 5 degrees. The centre is at 0.4 of the
// height, not half, which sinks the foot a little below `position` and helps hide the tilted base.
void AddIceSpike(Scene& scene, Transform& parent, Vec3 position, float height, float lean) {
    AddPiece(scene, parent, {"IceSpike", Primitives::Cone(0.5f, 1, 5), {0.7f, 0.85f, 1.0f, 1}, position + Vec3{0, height * 0.4f, 0}, {lean, lean * 2, lean * 0.5f}, {height * 0.35f, height, height * 0.35f}});
}

// A kind that matches no branch adds nothing. UnknownWords() repeats these three words, so a new
// kind has to be added in both places.
void AddScenery(Scene& scene, Transform& islet, const SceneryLook& piece) {
    if (piece.kind == "pine") AddPine(scene, islet, piece.position, piece.size);
    else if (piece.kind == "windmill") AddWindmill(scene, islet, piece.position, piece.angle);
    else if (piece.kind == "iceSpike") AddIceSpike(scene, islet, piece.position, piece.size, piece.angle);
}

Stage MakeStage(const FieldLook& look, float gapDegrees) {
    Stage s;
    s.field.name = look.name;
    AddMainDisc(s.field, look.mainDisc);
    for (const RingLook& ring : look.rings) AddRing(s.field, ring, gapDegrees);
    AddSpawnCircle(s.field, look.spawnCount, look.spawnFirstAngle);
    s.field.snowFall = look.snowFall;
    s.field.decoration = [islets = look.islets](Scene& scene, Transform* parent) -> GameObject& {
        GameObject& root = scene.CreateGameObject("Scenery", parent);
        for (const IsletLook& i : islets) {
            Transform& islet = Islet(scene, root.transform(), i.position, i.radius, i.rock, i.cap);
            for (const SceneryLook& piece : i.scenery) AddScenery(scene, islet, piece);
        }
        return root;
    };
    s.lighting = FieldLighting::Instance().For(s.field.name);
    // This has to follow the lighting assignment, which replaces the whole record. The sky goes
    // into the stage's own copy, so the entry in FieldLighting keeps its background.
    if (look.sky.shown) {
        auto sky = engine::Material::Create(engine::ShaderKind::Sky);
        sky->SetColor("_TopColor", look.sky.top);
        sky->SetColor("_BottomColor", look.sky.bottom);
        s.lighting.skyboxMat = sky;
    }
    return s;
}

}  // namespace

FieldLooks FieldLooks::Load() {
    FieldLooks looks;
    ReadContent(kResource, looks, true);
    return looks;
}

// Paths start with the field's name and then use zero-based indexes, as in
// SunnyRing.islets[0].scenery[2].kind. An empty kind is listed too.
std::vector<SettingsProblem> FieldLooks::UnknownWords() const {
    std::vector<SettingsProblem> problems;
    for (const FieldLook& field : fields)
        for (std::size_t i = 0; i < field.islets.size(); ++i)
            for (std::size_t k = 0; k < field.islets[i].scenery.size(); ++k)
                if (const std::string& kind = field.islets[i].scenery[k].kind; kind != "pine" && kind != "windmill" && kind != "iceSpike")
                    problems.push_back({field.name + ".islets[" + std::to_string(i) + "].scenery[" + std::to_string(k) + "].kind",
                                        "\"" + kind + "\" is neither pine, windmill nor iceSpike"});
    return problems;
}

// Stages keep the order of the records, and an empty list of fields gives no stages. Changes to
// the tuning after this call don't reach stages already made.
std::vector<Stage> Stages() {
    const FieldLooks looks = FieldLooks::Load();
    std::vector<Stage> stages;
    for (const FieldLook& field : looks.fields) stages.push_back(MakeStage(field, looks.gapDegrees));
    return stages;
}

LightSetting DefaultLighting() { return FieldLighting::Instance().title; }

// The match is exact and the first of several equal names wins. The fallback is a renamed copy, so
// the title entry keeps its own name.
LightSetting FieldLighting::For(const std::string& fieldName) const {
    for (const LightSetting& entry : fields)
        if (entry.name == fieldName) return entry;
    LightSetting fallback = title;
    fallback.name = fieldName;
    return fallback;
}

}  // namespace content
