/*
 * Assembles skiing figures from coloured primitives and gives the skin manager the functions that
 * make them. MakeSkinFigure creates the root and its Model, then lets one shape builder make the
 * torso and head. The builder has to run first, because the Built it returns (body renderer, head
 * transform, Frame of measurements) is what fits headwear, accessory and head anchor to that
 * shape. ConfigureSkins loads the opponents' looks and the palette and wraps MakeSkinFigure in
 * lambdas that run later and refer to the trail pool, so the pool must outlive them. Figures face
 * +z.
 */
#include "content/SkinFigures.h"

#include <array>
#include <cmath>
#include <vector>

#include "arena/Model.h"
#include "content/Looks.h"
#include "engine/core/Log.h"
#include "engine/json/RecordJson.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "progression/SkinManager.h"

namespace content {
namespace {

using engine::Color;
using engine::Primitives;
using engine::Transform;
using engine::Vec3;

// The names in these three lists are compared exactly, case included, in MakeSkinFigure,
// AddHeadwear and AddAccessory. A name added here needs a branch there as well; without one it
// builds a snowman, a bare head or no accessory.
constexpr std::array<std::string_view, 5> kShapes = {"snowman", "penguin", "robot", "bear", "fox"};
constexpr std::array<std::string_view, 9> kHeadwear = {"beanie", "tophat", "earmuffs", "crown", "cap",
                                                        "helmet", "horns",  "halo",     "antenna"};
constexpr std::array<std::string_view, 5> kAccessories = {"scarf", "cape", "backpack", "wings", "medal"};

// Scales the three colour channels and leaves alpha alone, so a darker shade stays as opaque as
// its source: {1, 0.5, 0, 1} at 0.7 gives {0.7, 0.35, 0, 1}.
Color Darker(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Where the shape puts its head, the top of its head and its neck.
struct Frame {
    float headY = 1.18f;
    // Measured from the head's own origin, not from the root: the snowman's head sits at 1.18, so
    // its top is at 1.18 + 0.32 = 1.5.
    float headTop = 0.32f;
    // Measured from the root, like the accessories that hang from it.
    float neckY = 0.92f;
    // How far from the centre line things worn on the back or chest sit; a cape on the default
    // frame is centred at z = -0.45 - 0.02 = -0.47.
    float bodyRadius = 0.45f;
};

// What a shape builder hands back. Both pointers refer to objects in the scene, and MakeSkinFigure
// dereferences them unchecked, so each builder must set both.
struct Built {
    engine::MeshRenderer* body = nullptr;
    Transform* head = nullptr;
    Frame frame;
};

// Places a mirrored pair, `spread` to either side of the middle. `z` must bring the eyes through
// the face: on the snowman the face surface at that spot is at about z = 0.28, and an eye centred
// at 0.27 with half-depth 0.03 reaches 0.30.
void Eyes(engine::Scene& scene, Transform& head, float spread, float z, Color color = palette::coal) {
    for (float side : {-1.0f, 1.0f})
        AddPiece(scene, head, {"Eye", Primitives::Sphere(0.5f, 0), color, {side * spread, 0.06f, z}, {}, {0.08f, 0.1f, 0.06f}});
}

// The head is an empty, unscaled object, and the face is just one of its children. Eyes, headwear
// and the head anchor hang from it, so they are not stretched by the face's scale.
Transform& Head(engine::Scene& scene, Transform& root, float y) {
    engine::GameObject& head = scene.CreateGameObject("Head", &root);
    head.transform().SetLocalPosition({0, y, 0.02f});
    return head.transform();
}

// Leaves Frame at its defaults, which are this shape's measurements. Changing the head height or
// face size here means changing those defaults too.
Built Snowman(engine::Scene& scene, Transform& t, const User::SkinLook& look) {
    Built b;
    b.body = &AddPiece(scene, t, {"Body", Primitives::Sphere(0.5f, 1), look.body, {0, 0.55f, 0}, {}, {0.9f, 0.95f, 0.85f}});
    // The sphere's radius is 0.5, so a scale is a diameter. The belly reaches z = 0.18 + 0.275 =
    // 0.455 and the body 0.425, which lets the white show at the front only.
    AddPiece(scene, t, {"Belly", Primitives::Sphere(0.5f, 1), palette::snow, {0, 0.5f, 0.18f}, {}, {0.6f, 0.62f, 0.55f}});
    b.head = &Head(scene, t, 1.18f);
    AddPiece(scene, *b.head, {"Face", Primitives::Sphere(0.5f, 1), palette::snow, {}, {}, {0.62f, 0.6f, 0.62f}});
    Eyes(scene, *b.head, 0.11f, 0.27f);
    AddPiece(scene, *b.head, {"Nose", Primitives::Cone(0.5f, 1, 6), palette::carrot, {0, -0.02f, 0.38f}, {90, 0, 0}, {0.09f, 0.24f, 0.09f}});
    return b;
}

Built Penguin(engine::Scene& scene, Transform& t, const User::SkinLook& look) {
    Built b;
    b.frame = {1.12f, 0.3f, 0.86f, 0.42f};
    b.body = &AddPiece(scene, t, {"Body", Primitives::Sphere(0.5f, 1), look.body, {0, 0.62f, 0}, {}, {0.82f, 1.15f, 0.8f}});
    // Shifted backwards so that the trim colour covers the back while the body colour stays
    // visible in front: this sphere spans z from -0.43 to 0.27, the body from -0.40 to 0.40.
    AddPiece(scene, t, {"Back", Primitives::Sphere(0.5f, 1), look.trim, {0, 0.66f, -0.08f}, {}, {0.8f, 1.1f, 0.7f}});
    for (float side : {-1.0f, 1.0f})
        AddPiece(scene, t, {"Flipper", Primitives::Sphere(0.5f, 0), look.trim, {side * 0.42f, 0.6f, 0}, {0, 0, side * 25}, {0.12f, 0.5f, 0.25f}});
    b.head = &Head(scene, t, 1.12f);
    AddPiece(scene, *b.head, {"Face", Primitives::Sphere(0.5f, 1), look.trim, {}, {}, {0.56f, 0.54f, 0.56f}});
    // Smaller than the face but pushed forward, so it emerges only in front: it reaches z = 0.1 +
    // 0.2 = 0.30 against the face's 0.28.
    AddPiece(scene, *b.head, {"Mask", Primitives::Sphere(0.5f, 1), palette::snow, {0, -0.02f, 0.1f}, {}, {0.42f, 0.38f, 0.4f}});
    Eyes(scene, *b.head, 0.1f, 0.28f);
    AddPiece(scene, *b.head, {"Beak", Primitives::Cone(0.5f, 1, 4), palette::carrot, {0, -0.06f, 0.33f}, {90, 0, 0}, {0.14f, 0.16f, 0.08f}});
    return b;
}

// The arms and face take shades worked out from the body colour while building. Recolouring the
// body later does not recompute them. A visor in the trail colour takes the place of eyes.
Built Robot(engine::Scene& scene, Transform& t, const User::SkinLook& look) {
    Built b;
    b.frame = {1.22f, 0.3f, 0.95f, 0.45f};
    b.body = &AddPiece(scene, t, {"Body", Primitives::Box(), look.body, {0, 0.58f, 0}, {}, {0.8f, 0.75f, 0.6f}});
    // Lies exactly on the torso: the body's front is at z = 0.30 and this thin box spans 0.30 to
    // 0.32. A deeper body would swallow it.
    AddPiece(scene, t, {"Panel", Primitives::Box(), look.scarf, {0, 0.62f, 0.31f}, {}, {0.4f, 0.3f, 0.02f}});
    for (float side : {-1.0f, 1.0f})
        AddPiece(scene, t, {"Arm", Primitives::Cylinder(0.5f, 1, 6), Darker(look.body, 0.7f), {side * 0.5f, 0.6f, 0}, {0, 0, side * 15}, {0.14f, 0.45f, 0.14f}});
    b.head = &Head(scene, t, 1.22f);
    AddPiece(scene, *b.head, {"Face", Primitives::Box(), Darker(look.body, 0.9f), {}, {}, {0.55f, 0.45f, 0.5f}});
    AddPiece(scene, *b.head, {"Visor", Primitives::Box(), look.trail, {0, 0.04f, 0.25f}, {}, {0.42f, 0.12f, 0.02f}});
    return b;
}

Built Bear(engine::Scene& scene, Transform& t, const User::SkinLook& look) {
    Built b;
    b.frame = {1.2f, 0.3f, 0.9f, 0.48f};
    b.body = &AddPiece(scene, t, {"Body", Primitives::Sphere(0.5f, 1), look.body, {0, 0.56f, 0}, {}, {1.0f, 0.95f, 0.9f}});
    AddPiece(scene, t, {"Belly", Primitives::Sphere(0.5f, 1), look.trim, {0, 0.5f, 0.2f}, {}, {0.6f, 0.6f, 0.5f}});
    b.head = &Head(scene, t, 1.2f);
    const Color fur = Darker(look.body, 0.85f);
    AddPiece(scene, *b.head, {"Face", Primitives::Sphere(0.5f, 1), fur, {}, {}, {0.62f, 0.58f, 0.6f}});
    for (float side : {-1.0f, 1.0f})
        AddPiece(scene, *b.head, {"Ear", Primitives::Sphere(0.5f, 0), fur, {side * 0.24f, 0.26f, 0}, {}, {0.2f, 0.2f, 0.12f}});
    AddPiece(scene, *b.head, {"Snout", Primitives::Sphere(0.5f, 0), look.trim, {0, -0.06f, 0.27f}, {}, {0.26f, 0.18f, 0.16f}});
    AddPiece(scene, *b.head, {"Nose", Primitives::Sphere(0.5f, 0), palette::coal, {0, -0.02f, 0.35f}, {}, {0.08f, 0.06f, 0.06f}});
    Eyes(scene, *b.head, 0.12f, 0.25f);
    return b;
}

Built Fox(engine::Scene& scene, Transform& t, const User::SkinLook& look) {
    Built b;
    b.frame = {1.16f, 0.28f, 0.88f, 0.42f};
    b.body = &AddPiece(scene, t, {"Body", Primitives::Sphere(0.5f, 1), look.body, {0, 0.56f, 0}, {}, {0.8f, 0.95f, 0.85f}});
    AddPiece(scene, t, {"Chest", Primitives::Sphere(0.5f, 1), palette::snow, {0, 0.58f, 0.17f}, {}, {0.45f, 0.6f, 0.5f}});
    // A big brush curling up beside the body, so the shape reads from the front as well.
    AddPiece(scene, t, {"Tail", Primitives::Sphere(0.5f, 1), look.body, {0.42f, 0.55f, -0.35f}, {0, 0, -30}, {0.32f, 0.8f, 0.32f}});
    // Placed by hand at the tail's upper end. The tail is 0.8 long and tilted 30 degrees outwards
    // from (0.42, 0.55), so its end is near (0.42 + 0.4 × 0.5, 0.55 + 0.4 × 0.87) = (0.62, 0.90).
    // Move or tilt the tail and this must follow.
    AddPiece(scene, t, {"TailTip", Primitives::Sphere(0.5f, 0), palette::snow, {0.62f, 0.92f, -0.35f}, {}, {0.22f, 0.22f, 0.22f}});
    b.head = &Head(scene, t, 1.16f);
    AddPiece(scene, *b.head, {"Face", Primitives::Sphere(0.5f, 1), look.body, {}, {}, {0.58f, 0.52f, 0.58f}});
    // Mirrored parts multiply both the x offset and the z angle by `side`; with the negative angle
    // the tips lean outwards on either side.
    for (float side : {-1.0f, 1.0f})
        AddPiece(scene, *b.head, {"Ear", Primitives::Cone(0.5f, 1, 4), look.body, {side * 0.3f, 0.3f, 0}, {0, 0, side * -35}, {0.2f, 0.34f, 0.12f}});
    AddPiece(scene, *b.head, {"Muzzle", Primitives::Cone(0.5f, 1, 6), palette::snow, {0, -0.06f, 0.3f}, {90, 0, 0}, {0.22f, 0.26f, 0.16f}});
    AddPiece(scene, *b.head, {"Nose", Primitives::Sphere(0.5f, 0), palette::coal, {0, -0.05f, 0.44f}, {}, {0.07f, 0.06f, 0.06f}});
    Eyes(scene, *b.head, 0.11f, 0.24f);
    return b;
}

// Heights are given relative to `top`, the shape's headTop, so one hat fits heads of different
// heights. The pieces become children of the head and move with it.
void AddHeadwear(engine::Scene& scene, Transform& head, const User::SkinLook& look, float top) {
    const Color c = look.trim;
    const std::string_view h = look.headwear;
    if (h == "beanie") {
        AddPiece(scene, head, {"Beanie", Primitives::Sphere(0.5f, 1), c, {0, top - 0.18f, 0}, {}, {0.7f, 0.45f, 0.7f}});
        // Sinks slightly into the hat to leave no gap: the beanie ends at top + 0.045 and the
        // pompom starts at top.
        AddPiece(scene, head, {"Pompom", Primitives::Sphere(0.5f, 0), palette::snow, {0, top + 0.08f, 0}, {}, {0.16f, 0.16f, 0.16f}});
    } else if (h == "tophat") {
        AddPiece(scene, head, {"Brim", Primitives::Cylinder(0.5f, 1, 10), palette::coal, {0, top - 0.05f, 0}, {}, {0.72f, 0.04f, 0.72f}});
        AddPiece(scene, head, {"Crown", Primitives::Cylinder(0.5f, 1, 10), palette::coal, {0, top + 0.15f, 0}, {}, {0.45f, 0.38f, 0.45f}});
        // A little wider than the hat's crown (0.47 against 0.45), otherwise it would be hidden
        // inside it.
        AddPiece(scene, head, {"Band", Primitives::Cylinder(0.5f, 1, 10), c, {0, top + 0.01f, 0}, {}, {0.47f, 0.08f, 0.47f}});
    } else if (h == "earmuffs") {
        // The box is 0.06 wide before scaling, so the factor 9 makes a band 0.54 across, nearly
        // reaching the muffs at ±0.3.
        AddPiece(scene, head, {"Band", Primitives::Box({0.06f, 0.06f, 0.1f}), c, {0, top + 0.02f, 0}, {}, {9.0f, 1, 1}});
        for (float side : {-1.0f, 1.0f})
            AddPiece(scene, head, {"Muff", Primitives::Sphere(0.5f, 0), c, {side * 0.3f, 0.02f, 0}, {}, {0.16f, 0.2f, 0.2f}});
    } else if (h == "crown") {
        AddPiece(scene, head, {"Circlet", Primitives::Cylinder(0.5f, 1, 6), c, {0, top, 0}, {}, {0.46f, 0.16f, 0.46f}});
        // Five points at steps of 1.2566 radians, a fifth of a turn, on a circle of radius 0.2.
        // Point 0 is straight ahead at z = 0.2, above the jewel; point 1 lands at about x = 0.19,
        // z = 0.06.
        for (int i = 0; i < 5; ++i)
            AddPiece(scene, head, {"Point", Primitives::Cone(0.5f, 1, 4), c,
                                   {0.2f * std::sin(i * 1.2566f), top + 0.13f, 0.2f * std::cos(i * 1.2566f)}, {}, {0.09f, 0.16f, 0.09f}});
        AddPiece(scene, head, {"Jewel", Primitives::Sphere(0.5f, 0), look.scarf, {0, top, 0.23f}, {}, {0.08f, 0.08f, 0.05f}});
    } else if (h == "cap") {
        AddPiece(scene, head, {"Cap", Primitives::Sphere(0.5f, 1), c, {0, top - 0.12f, 0}, {}, {0.64f, 0.36f, 0.64f}});
        AddPiece(scene, head, {"Peak", Primitives::Box(), c, {0, top - 0.1f, 0.32f}, {-8, 0, 0}, {0.42f, 0.03f, 0.3f}});
    } else if (h == "helmet") {
        AddPiece(scene, head, {"Shell", Primitives::Sphere(0.5f, 1), c, {0, top - 0.2f, -0.02f}, {}, {0.74f, 0.58f, 0.74f}});
        AddPiece(scene, head, {"Stripe", Primitives::Box(), look.scarf, {0, top + 0.06f, 0}, {}, {0.1f, 0.06f, 0.66f}});
        AddPiece(scene, head, {"Goggles", Primitives::Box(), look.trail, {0, top - 0.2f, 0.32f}, {}, {0.5f, 0.12f, 0.06f}});
    } else if (h == "horns") {
        const Color bone{0.95f, 0.92f, 0.82f, 1};
        AddPiece(scene, head, {"Cap", Primitives::Sphere(0.5f, 1), c, {0, top - 0.16f, 0}, {}, {0.66f, 0.42f, 0.66f}});
        for (float side : {-1.0f, 1.0f})
            AddPiece(scene, head, {"Horn", Primitives::Cone(0.5f, 1, 6), bone, {side * 0.32f, top + 0.02f, 0}, {0, 0, side * -50}, {0.12f, 0.36f, 0.12f}});
    } else if (h == "halo") {
        AddPiece(scene, head, {"Halo", Primitives::Cylinder(0.5f, 1, 14), c, {0, top + 0.2f, 0}, {}, {0.56f, 0.04f, 0.56f}});
        // No real opening: a narrower disc in the body colour, raised by 0.01 so that it covers
        // the middle of the halo and leaves a rim 0.08 wide seen from above.
        AddPiece(scene, head, {"HaloHole", Primitives::Cylinder(0.5f, 1, 14), look.body, {0, top + 0.21f, 0}, {}, {0.4f, 0.04f, 0.4f}});
    } else if (h == "antenna") {
        AddPiece(scene, head, {"Mast", Primitives::Cylinder(0.5f, 1, 6), palette::coal, {0, top + 0.1f, 0}, {}, {0.04f, 0.3f, 0.04f}});
        AddPiece(scene, head, {"Bulb", Primitives::Sphere(0.5f, 0), c, {0, top + 0.28f, 0}, {}, {0.13f, 0.13f, 0.13f}});
    }
}

// The pieces hang from the root, not the head, so turning the head leaves them in place. Neckwear
// follows neckY, while the pack and wings keep fixed heights and use only bodyRadius.
void AddAccessory(engine::Scene& scene, Transform& t, const User::SkinLook& look, const Frame& f) {
    const std::string_view a = look.accessory;
    if (a == "scarf") {
        AddPiece(scene, t, {"Scarf", Primitives::Cylinder(0.5f, 1, 10), look.scarf, {0, f.neckY, 0}, {}, {0.62f, 0.13f, 0.62f}});
        AddPiece(scene, t, {"ScarfEnd", Primitives::Box(), look.scarf, {0.16f, f.neckY - 0.2f, 0.3f}, {15, 0, 10}, {0.14f, 0.34f, 0.05f}});
    } else if (a == "cape") {
        AddPiece(scene, t, {"Collar", Primitives::Cylinder(0.5f, 1, 10), look.scarf, {0, f.neckY, 0}, {}, {0.6f, 0.08f, 0.6f}});
        AddPiece(scene, t, {"Cape", Primitives::Box(), look.scarf, {0, f.neckY - 0.42f, -f.bodyRadius - 0.02f}, {-12, 0, 0}, {0.85f, 0.85f, 0.04f}});
    } else if (a == "backpack") {
        AddPiece(scene, t, {"Pack", Primitives::Box(), look.scarf, {0, 0.66f, -f.bodyRadius - 0.08f}, {}, {0.5f, 0.55f, 0.26f}});
        // Turned a quarter about z, so the cylinder lies across the back; its y scale, 0.5,
        // becomes its width and matches the pack's.
        AddPiece(scene, t, {"Roll", Primitives::Cylinder(0.5f, 1, 8), look.trim, {0, 0.98f, -f.bodyRadius - 0.08f}, {0, 0, 90}, {0.2f, 0.5f, 0.2f}});
    } else if (a == "wings") {
        for (float side : {-1.0f, 1.0f})
            AddPiece(scene, t, {"Wing", Primitives::Sphere(0.5f, 0), look.scarf, {side * 0.42f, 0.85f, -f.bodyRadius}, {20, side * 30, side * 35}, {0.5f, 0.75f, 0.08f}});
    } else if (a == "medal") {
        AddPiece(scene, t, {"Ribbon", Primitives::Box(), look.scarf, {0, f.neckY - 0.12f, f.bodyRadius - 0.02f}, {-15, 0, 0}, {0.12f, 0.28f, 0.03f}});
        // Turned a quarter about x so that the disc's flat side faces forward, and set 0.04 ahead
        // of the ribbon.
        AddPiece(scene, t, {"Medal", Primitives::Cylinder(0.5f, 1, 10), look.trim, {0, f.neckY - 0.3f, f.bodyRadius + 0.02f}, {90, 0, 0}, {0.2f, 0.04f, 0.2f}});
    }
}

// The result holds at least one template and one colour, whatever the resource contains.
SceneSkins LoadSceneSkins() {
    SceneSkins skins;
    auto text = engine::Resources::LoadText("Settings/SkinScene");
    // The order matters: the text is dereferenced only once it is known to exist, and the lists
    // are checked after reading. One empty list is enough to reject the whole resource.
    if (!text || !engine::RecordJson::Overwrite(*text, skins) || skins.SkinTemplates.empty() || skins.Colors.empty()) {
        engine::Log::Warning("Settings/SkinScene is missing or unreadable; opponents wear plain snowmen");
        // Drops whatever was read before the failure, so the fallback never mixes with half a
        // resource.
        skins = {};
        skins.SkinTemplates.push_back({0, User::SkinLook{"snowman", "beanie", "scarf"}});
        skins.Colors.push_back({1, 1, 1, 1});
    }
    return skins;
}

}  // namespace

void ConfigureSkins(SkinManager& manager, TrailForPool::Pool& trails) {
    const SceneSkins skins = LoadSceneSkins();
    // The pool is captured by reference and used whenever a figure is made, long after this
    // function has returned.
    manager.makeFigure = [&trails](engine::Scene& scene, engine::Transform* parent, const User::SkinLook& look) -> Model& {
        return MakeSkinFigure(scene, parent, look, &trails);
    };
    manager.Colors = skins.Colors;
    // The old templates go first, so configuring again replaces the opponents instead of adding to
    // them.
    manager.SkinTemplates.clear();
    // Each lambda copies its entry `s`, because `skins` is a local that is gone by the time a
    // template is called.
    for (const OpponentSkin& s : skins.SkinTemplates)
        manager.SkinTemplates.push_back({s.rankLevel, [s, &trails](engine::Scene& scene, engine::Transform* parent) -> engine::GameObject& {
                                             Model& model = MakeSkinFigure(scene, parent, s.look, &trails);
                                             // MakeSkinFigure knows nothing of ranks, so the level
                                             // is stamped on each opponent's figure after it is
                                             // built.
                                             model.rankLevel = s.rankLevel;
                                             return model.gameObject();
                                         }});
}

// These spans view constants that live as long as the program, so callers may keep them.
std::span<const std::string_view> SkinShapes() { return kShapes; }
std::span<const std::string_view> SkinHeadwear() { return kHeadwear; }
std::span<const std::string_view> SkinAccessories() { return kAccessories; }

Model& MakeSkinFigure(engine::Scene& scene, engine::Transform* parent, const User::SkinLook& look, TrailForPool::Pool* trails) {
    engine::GameObject& root = scene.CreateGameObject("Figure", parent);
    Model& model = root.AddComponent<Model>();
    model.trailPool = trails;
    // Lets the model produce another figure like itself. The look is copied because the caller's
    // may be gone by then; the copy is built from that look, so later changes to this model, such
    // as its rank level, do not carry over.
    model.figureTemplate = [look, trails](engine::Scene& s, Transform* p) -> engine::GameObject& {
        return MakeSkinFigure(s, p, look, trails).gameObject();
    };
    Transform& t = root.transform();
    const std::string_view shape = look.shape;
    // Exactly one builder runs. The snowman is the last resort, so an unknown or empty shape still
    // gives a complete figure.
    const Built b = shape == "penguin" ? Penguin(scene, t, look)
                    : shape == "robot" ? Robot(scene, t, look)
                    : shape == "bear"  ? Bear(scene, t, look)
                    : shape == "fox"   ? Fox(scene, t, look)
                                       : Snowman(scene, t, look);
    // Only the torso's renderer is handed over, which is why recolouring leaves the other pieces
    // alone.
    model.renderer = *b.body;
    AddHeadwear(scene, *b.head, look, b.frame.headTop);
    AddAccessory(scene, t, look, b.frame);

    // A point 0.15 above the bare head, regardless of headwear; on the snowman 1.18 + 0.32 + 0.15
    // = 1.65 above the root.
    engine::GameObject& headTop = scene.CreateGameObject("HeadAnchor", b.head);
    headTop.transform().SetLocalPosition({0, b.frame.headTop + 0.15f, 0});
    model.headAnchor = headTop;

    for (float side : {-1.0f, 1.0f}) {
        engine::MeshRenderer& ski = AddPiece(scene, t, {"Ski", Primitives::Box(), look.skis, {side * 0.2f, 0.04f, 0.1f}, {}, {0.14f, 0.05f, 1.25f}});
        // A child of the ski, so its numbers are multiplied by the ski's scale: z = 0.52 × 1.25 =
        // 0.65 ahead of the ski's centre, y = 1.2 × 0.05 = 0.06 above it, and 0.12 × 1.25 = 0.15
        // long.
        AddPiece(scene, ski.transform(), {"Tip", Primitives::Box(), look.skis, {0, 1.2f, 0.52f}, {-35, 0, 0}, {1, 1, 0.12f}});
        // Parented to the root rather than the ski, to stay clear of the ski's stretched scale. It
        // sits near the ski's rear end, which is at z = 0.1 - 0.625 = -0.525.
        engine::GameObject& anchor = scene.CreateGameObject("TrailAnchor", &t);
        anchor.transform().SetLocalPosition({side * 0.2f, 0.02f, -0.45f});
        model.trailAnchors.emplace_back(anchor);
    }
    model.trailWidth = 0.14f;
    model.trailColor = look.trail;
    return model;
}

}  // namespace content
