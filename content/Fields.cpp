/*
 * Describes the three playing fields as data: a solid middle disc, rings of breakable slabs around
 * it, spawn points, a scenery builder and lighting. Slabs and scenery are stored as functions, so
 * making a stage puts nothing into a scene until those functions are called. The order in which
 * slabs are added matters, because it becomes their child order and so the order of breaking.
 * Lighting is looked up by the field's name, which has to be set first.
 */
#include "content/Fields.h"

#include <cmath>
#include <string>

#include "arena/FieldGround.h"
#include "arena/WindMillSails.h"
#include "content/Looks.h"
#include "content/Tuning.h"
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

// The two colours are handed to the mesh tinting in this order, top before side.
struct PartLook {
    Color top;
    Color side;
};

// Degrees left open between neighbouring parts, so the pieces read as pieces.
constexpr float kGapDegrees = 0.6f;

// Angles start at +z and grow towards +x: 0 degrees gives (0, y, radius) and 90 degrees gives
// (radius, y, 0).
Vec3 OnCircle(float radius, float degrees, float y = 0) {
    const float a = degrees * engine::kDeg2Rad;
    return {radius * std::sin(a), y, radius * std::cos(a)};
}

// A slab part on its own root (mesh and hull collider there) with its "center" marker on top.
engine::Template SectorPart(engine::RingSectorDef def, PartLook look, std::string name) {
    // Everything is captured by value because the builder runs long after the arguments are gone.
    return [def, look, name](Scene& scene, Transform* parent) -> GameObject& {
        GameObject& part = scene.CreateGameObject(name, parent);
        auto mesh = Tinted(Primitives::RingSector(def), {look.top, look.side});
        part.AddComponent<engine::MeshRenderer>(mesh, Lit({1, 1, 1, 1}))
            .SetSharedMaterials({Lit({1, 1, 1, 1}), Lit({1, 1, 1, 1})});
        std::vector<Vec3> points;
        for (const auto& v : mesh->vertices()) points.push_back(v.position);
        // The collider is the convex hull of all mesh vertices. For a ring part the hull also
        // closes the curved inner edge with a straight chord, so it reaches slightly further
        // inwards than the visible slab.
        part.AddComponent<engine::ConvexCollider>().SetPoints(std::move(points));
        part.AddComponent<GroundSector>(def);
        GameObject& center = scene.CreateGameObject("center", &part.transform());
        const float midRadius = (def.innerRadius + def.outerRadius) * 0.5f;
        // The marker lies halfway between the radii and angles, raised by half the thickness
        // because the slab is centred on y = 0. A part from 0.3 to 35.7 degrees gets its marker at
        // 18 degrees.
        center.transform().SetLocalPosition(OnCircle(midRadius, (def.startAngle + def.endAngle) * 0.5f, def.thickness * 0.5f));
        return part;
    };
}

// A ring of `count` parts between two radii, starting at `firstAngle`, in child order.
void AddRing(FieldDef& def, float inner, float outer, int count, int segmentsPerPart, float firstAngle, PartLook look) {
    const float span = 360.0f / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        // Half the gap is taken from each end of a part. With ten parts the span is 36 degrees, so
        // the first runs from 0.3 to 35.7 and the next starts at 36.3, which leaves 0.6 open.
        const float start = firstAngle + span * static_cast<float>(i) + kGapDegrees * 0.5f;
        engine::RingSectorDef sector{inner, outer, start, start + span - kGapDegrees, Tuning().fieldThickness, segmentsPerPart};
        // Numbering goes by the parts already in the field, so a second ring continues the count:
        // after six parts the next is Part7.
        def.breakableParts.push_back(SectorPart(sector, look, "Part" + std::to_string(def.breakableParts.size() + 1)));
    }
}

void AddMainDisc(FieldDef& def, float radius, int segments, PartLook look) {
    // The disc is a sector with inner radius 0 over the full circle. It is kept apart from the
    // breakable parts, so it takes no place in their order.
    def.mainPart = SectorPart({0, radius, 0, 360, Tuning().fieldThickness, segments}, look, "MainPart");
}

// Points are spread evenly at the height of the slab's top face. Eight points with an offset of
// 22.5 degrees stand at 22.5, 67.5 and so on up to 337.5.
void AddSpawnCircle(FieldDef& def, int count, float offsetDegrees) {
    for (int i = 0; i < count; ++i)
        def.spawnPoints.push_back(OnCircle(Tuning().spawnRadius, offsetDegrees + 360.0f * static_cast<float>(i) / static_cast<float>(count),
                                           Tuning().fieldThickness * 0.5f));
}

// A rocky islet rising from the sea at `position` (in the field's space), as a parent for scenery.
Transform& Islet(Scene& scene, Transform& parent, Vec3 position, float radius, Color rock, Color snowCap) {
    GameObject& islet = scene.CreateGameObject("Islet", &parent);
    islet.transform().SetLocalPosition(position);
    // The rock reaches from -3.6 up to 0 and the snow slab from -0.1 to 0.2, which is why scenery
    // is placed at y = 0.2. Both seven-sided shapes share the 20 degree turn so their edges line
    // up, and the snow is 5 percent wider so it overhangs.
    AddPiece(scene, islet.transform(), {"Rock", Primitives::Cylinder(radius, 1, 7), rock, {0, -1.8f, 0}, {0, 20, 0}, {1, 3.6f, 1}});
    AddPiece(scene, islet.transform(), {"Snow", Primitives::Cylinder(radius * 1.05f, 1, 7), snowCap, {0, 0.05f, 0}, {0, 20, 0}, {1, 0.3f, 1}});
    return islet.transform();
}

void AddPine(Scene& scene, Transform& parent, Vec3 position, float height) {
    const Color needles{0.18f, 0.55f, 0.38f, 1};
    AddPiece(scene, parent, {"Trunk", Primitives::Cylinder(0.12f, 1, 5), palette::wood, position + Vec3{0, height * 0.15f, 0}, {}, {1, height * 0.3f, 1}});
    for (int tier = 0; tier < 3; ++tier) {
        // The tiers shrink to 1, 0.75 and 0.5 of the full width while their centres climb by 0.22
        // of the height, so the cones overlap. The topmost cone ends at about 1.09 times the given
        // height.
        const float s = 1.0f - 0.25f * static_cast<float>(tier);
        AddPiece(scene, parent, {"Needles", Primitives::Cone(0.5f, 1, 6), needles,
                                 position + Vec3{0, height * (0.45f + 0.22f * static_cast<float>(tier)), 0}, {}, {height * 0.55f * s, height * 0.4f, height * 0.55f * s}});
        // Each snow cone is slightly wider than the needles at the level where it begins, so it
        // shows on the outside instead of being buried in them.
        AddPiece(scene, parent, {"SnowTip", Primitives::Cone(0.5f, 1, 6), palette::snow,
                                 position + Vec3{0, height * (0.55f + 0.22f * static_cast<float>(tier)), 0}, {}, {height * 0.3f * s, height * 0.18f, height * 0.3f * s}});
    }
}

void AddWindmill(Scene& scene, Transform& parent, Vec3 position, float facingDegrees) {
    GameObject& mill = scene.CreateGameObject("Windmill", &parent);
    mill.transform().SetLocalPosition(position);
    mill.transform().SetLocalEulerAngles({0, facingDegrees, 0});
    Transform& t = mill.transform();
    AddPiece(scene, t, {"Tower", Primitives::Cone(1.0f, 1, 8), {0.96f, 0.92f, 0.84f, 1}, {0, 2.2f, 0}, {}, {1.6f, 4.4f, 1.6f}});
    AddPiece(scene, t, {"Cap", Primitives::Cone(0.6f, 1, 8), {0.85f, 0.25f, 0.2f, 1}, {0, 4.7f, 0}, {}, {1.3f, 1.2f, 1.3f}});
    AddPiece(scene, t, {"Door", Primitives::Box(), palette::wood, {0, 0.5f, 0.62f}, {-10, 0, 0}, {0.45f, 1.0f, 0.1f}});
    GameObject& sails = scene.CreateGameObject("Sails", &t);
    sails.transform().SetLocalPosition({0, 4.1f, 0.8f});
    // The blades are laid out in the y-z plane and are thin along x. This quarter turn points that
    // thin axis along the mill's front-to-back line, so the wheel faces forward.
    sails.transform().SetLocalEulerAngles({0, 90, 0});
    sails.AddComponent<WindMillSails>();
    AddPiece(scene, sails.transform(), {"Hub", Primitives::Sphere(0.2f, 0), palette::wood, {}, {}, {1, 1, 1}});
    // The blades sit a quarter turn apart, each rotated by the same angle as its position. Being
    // 2.6 long and centred 1.4 out, a blade spans 0.1 to 2.7 from the hub, so its tip stays 1.4
    // above the mill's base.
    for (int i = 0; i < 4; ++i)
        AddPiece(scene, sails.transform(), {"Sail", Primitives::Box(), {0.98f, 0.96f, 0.9f, 1},
                                            Vec3{0, std::sin(i * engine::kPi / 2), std::cos(i * engine::kPi / 2)} * 1.4f, {static_cast<float>(i) * 90, 0, 0}, {0.06f, 0.45f, 2.6f}});
}

void AddIceSpike(Scene& scene, Transform& parent, Vec3 position, float height, float lean) {
    // Centred at 0.4 of its height instead of half, so the lowest tenth is sunk into the ground
    // and a tilted base shows no gap. One lean value drives all three angles: 6 gives 6, 12 and 3
    // degrees.
    AddPiece(scene, parent, {"IceSpike", Primitives::Cone(0.5f, 1, 5), {0.7f, 0.85f, 1.0f, 1}, position + Vec3{0, height * 0.4f, 0}, {lean, lean * 2, lean * 0.5f}, {height * 0.35f, height, height * 0.35f}});
}

Stage SunnyRing() {
    Stage s;
    s.field.name = "SunnyRing";
    const PartLook look{palette::snow, palette::iceSide};
    AddMainDisc(s.field, Tuning().fieldMainRadius, 16, look);
    // The ring begins at the disc's radius, so the two must change together or a gap or an overlap
    // appears.
    AddRing(s.field, Tuning().fieldMainRadius, Tuning().fieldOuterRadius, 10, 3, 0, {{0.92f, 0.97f, 1.0f, 1}, palette::iceSide});
    AddSpawnCircle(s.field, 8, 22.5f);
    s.field.snowFall = true;
    s.field.decoration = [](Scene& scene, Transform* parent) -> GameObject& {
        GameObject& root = scene.CreateGameObject("Scenery", parent);
        Transform& islet = Islet(scene, root.transform(), {-12.5f, 0.4f, 18.0f}, 3.2f, {0.5f, 0.52f, 0.6f, 1}, palette::snow);
        AddWindmill(scene, islet, {0, 0.2f, 0}, 200);
        AddPine(scene, islet, {2.0f, 0.2f, 1.0f}, 2.2f);
        Transform& east = Islet(scene, root.transform(), {19.0f, 0.1f, 12.0f}, 2.4f, {0.5f, 0.52f, 0.6f, 1}, palette::snow);
        AddPine(scene, east, {0, 0.2f, 0}, 2.8f);
        AddPine(scene, east, {1.2f, 0.2f, -0.8f}, 1.9f);
        return root;
    };
    s.lighting = FieldLighting::Instance().For(s.field.name);
    return s;
}

Stage SunsetFloe() {
    Stage s;
    s.field.name = "SunsetFloe";
    const PartLook look{{1.0f, 0.93f, 0.88f, 1}, {0.55f, 0.6f, 0.85f, 1}};
    AddMainDisc(s.field, Tuning().fieldMainRadius - 0.3f, 7, look);
    // Both radii are reduced by the same 0.3, which keeps the ring as wide as the tuning values
    // make it and its inner edge on the disc.
    AddRing(s.field, Tuning().fieldMainRadius - 0.3f, Tuning().fieldOuterRadius - 0.3f, 8, 2, 10, look);
    AddSpawnCircle(s.field, 6, 0);
    s.field.snowFall = false;
    s.field.decoration = [](Scene& scene, Transform* parent) -> GameObject& {
        GameObject& root = scene.CreateGameObject("Scenery", parent);
        const Color rock{0.55f, 0.45f, 0.55f, 1};
        const Color cap{1.0f, 0.9f, 0.85f, 1};
        Transform& north = Islet(scene, root.transform(), {5.0f, 0.6f, 19.5f}, 3.6f, rock, cap);
        AddPine(scene, north, {-1.2f, 0.2f, 0.4f}, 3.0f);
        AddPine(scene, north, {0.9f, 0.2f, -0.6f}, 2.4f);
        AddPine(scene, north, {1.8f, 0.2f, 1.2f}, 1.8f);
        Transform& west = Islet(scene, root.transform(), {-19.0f, 0.2f, 7.0f}, 2.2f, rock, cap);
        AddPine(scene, west, {0, 0.2f, 0}, 2.6f);
        return root;
    };
    s.lighting = FieldLighting::Instance().For(s.field.name);
    return s;
}

Stage NightGlacier() {
    Stage s;
    s.field.name = "NightGlacier";
    const PartLook inner{{0.85f, 0.92f, 1.0f, 1}, {0.35f, 0.45f, 0.8f, 1}};
    const PartLook outer{{0.8f, 0.88f, 1.0f, 1}, {0.3f, 0.38f, 0.75f, 1}};
    AddMainDisc(s.field, Tuning().fieldMainRadius - 0.5f, 12, inner);
    // Later children break first: the outer ring crumbles before the inner one.
    const float middle = (Tuning().fieldMainRadius + Tuning().fieldOuterRadius) * 0.5f - 0.4f;
    // The rings meet at `middle`. With radii of 6 and 10, for example, it is 7.6, so the inner
    // ring covers 5.5 to 7.6 and the outer 7.6 to 10. The 30 degree start is half of a 60 degree
    // part, so the joints of the two rings are staggered.
    AddRing(s.field, Tuning().fieldMainRadius - 0.5f, middle, 6, 2, 30, inner);
    AddRing(s.field, middle, Tuning().fieldOuterRadius, 6, 3, 0, outer);
    AddSpawnCircle(s.field, 9, 10);
    s.field.snowFall = true;
    s.field.decoration = [](Scene& scene, Transform* parent) -> GameObject& {
        GameObject& root = scene.CreateGameObject("Scenery", parent);
        const Color rock{0.3f, 0.34f, 0.5f, 1};
        Transform& berg = Islet(scene, root.transform(), {-8.0f, 0.5f, 19.0f}, 3.0f, rock, {0.85f, 0.9f, 1.0f, 1});
        AddIceSpike(scene, berg, {0, 0, 0}, 3.5f, 6);
        AddIceSpike(scene, berg, {1.4f, 0, 0.6f}, 2.2f, -10);
        AddIceSpike(scene, berg, {-1.2f, 0, -0.5f}, 2.6f, 12);
        Transform& east = Islet(scene, root.transform(), {18.0f, 0.2f, 11.0f}, 2.0f, rock, {0.85f, 0.9f, 1.0f, 1});
        AddIceSpike(scene, east, {0, 0, 0}, 2.8f, -6);
        return root;
    };
    auto sky = engine::Material::Create(engine::ShaderKind::Sky);
    sky->SetColor("_TopColor", {0.12f, 0.16f, 0.38f, 1});
    sky->SetColor("_BottomColor", {0.45f, 0.75f, 0.8f, 1});
    s.lighting = FieldLighting::Instance().For(s.field.name);
    // The sky is replaced after the lookup, since the lookup assigns the whole setting. It returns
    // a copy, so the shared entry keeps its own sky.
    s.lighting.skyboxMat = sky;
    return s;
}

}  // namespace

// Every call builds the stages anew from the current tuning and lighting, in this fixed order.
std::vector<Stage> Stages() { return {SunnyRing(), SunsetFloe(), NightGlacier()}; }

LightSetting DefaultLighting() { return FieldLighting::Instance().title; }

// The first entry with a matching name wins. An unknown field gets a copy of the title lighting
// under its own name, so callers receive a usable setting and the stored title stays unchanged.
LightSetting FieldLighting::For(const std::string& fieldName) const {
    for (const LightSetting& entry : fields)
        if (entry.name == fieldName) return entry;
    LightSetting fallback = title;
    fallback.name = fieldName;
    return fallback;
}

}  // namespace content
