/*
 * Builds snow figures and the winner's crown as trees of coloured primitive pieces hung under one
 * root object. MakeFigure lays out the body, head and skis from a FigureStyle, calls AddHeadwear
 * for the hat, and records the body's renderer and the anchors in the root's Model. StandInSkins
 * wraps MakeFigure in one builder per style, so a figure is made when its builder is called, not
 * when the list is. Each call creates new objects in the scene and under the parent it is given,
 * so figures share no pieces.
 */
#include "content/Figures.h"

#include <cmath>

#include "arena/CrownMover.h"
#include "arena/Model.h"
#include "content/Looks.h"
#include "engine/render/MeshRenderer.h"

namespace content {
namespace {

using engine::Primitives;
using engine::Vec3;

// Positions are relative to the head, so the hat follows it. There is no default case: a headwear
// value without a case of its own leaves the head bare.
void AddHeadwear(engine::Scene& scene, engine::Transform& head, const FigureStyle& style) {
    switch (style.headwear) {
        case Headwear::Beanie:
            AddPiece(scene, head, {"Beanie", Primitives::Sphere(0.5f, 1), style.hat, {0, 0.14f, 0}, {}, {0.7f, 0.45f, 0.7f}});
            AddPiece(scene, head, {"Pompom", Primitives::Sphere(0.5f, 0), palette::snow, {0, 0.4f, 0}, {}, {0.16f, 0.16f, 0.16f}});
            break;
        case Headwear::TopHat:
            AddPiece(scene, head, {"Brim", Primitives::Cylinder(0.5f, 1, 10), palette::coal, {0, 0.27f, 0}, {}, {0.72f, 0.04f, 0.72f}});
            AddPiece(scene, head, {"Crown", Primitives::Cylinder(0.5f, 1, 10), palette::coal, {0, 0.47f, 0}, {}, {0.45f, 0.38f, 0.45f}});
            AddPiece(scene, head, {"Band", Primitives::Cylinder(0.5f, 1, 10), style.hat, {0, 0.33f, 0}, {}, {0.47f, 0.08f, 0.47f}});
            break;
        case Headwear::Earmuffs:
            // The box is 0.06 wide and stretched 9 times to 0.54, so it reaches from -0.27 to
            // 0.27, into the muffs centred at ±0.3.
            AddPiece(scene, head, {"Band", Primitives::Box({0.06f, 0.06f, 0.1f}), style.hat, {0, 0.34f, 0}, {}, {9.0f, 1, 1}});
            for (float side : {-1.0f, 1.0f})
                AddPiece(scene, head, {"Muff", Primitives::Sphere(0.5f, 0), style.hat, {side * 0.3f, 0.02f, 0}, {}, {0.16f, 0.2f, 0.2f}});
            break;
        case Headwear::Crown:
            AddPiece(scene, head, {"Circlet", Primitives::Cylinder(0.5f, 1, 6), style.hat, {0, 0.32f, 0}, {}, {0.46f, 0.16f, 0.46f}});
            // 1.2566 is a fifth of a full turn in radians, so the five points stand 72 degrees
            // apart on a circle of radius 0.2, the first at the front.
            for (int i = 0; i < 5; ++i)
                AddPiece(scene, head, {"Point", Primitives::Cone(0.5f, 1, 4), style.hat, {0.2f * std::sin(i * 1.2566f), 0.45f, 0.2f * std::cos(i * 1.2566f)}, {}, {0.09f, 0.16f, 0.09f}});
            break;
    }
}

}  // namespace

Model& MakeFigure(engine::Scene& scene, engine::Transform* parent, const FigureStyle& style) {
    engine::GameObject& root = scene.CreateGameObject("Figure", parent);
    Model& model = root.AddComponent<Model>();
    engine::Transform& t = root.transform();

    // The body (the coloured suit) is the Model's renderer; every other piece keeps its colour.
    model.renderer = AddPiece(scene, t, {"Body", Primitives::Sphere(0.5f, 1), palette::snow, {0, 0.55f, 0}, {}, {0.9f, 0.95f, 0.85f}});
    AddPiece(scene, t, {"Belly", Primitives::Sphere(0.5f, 1), palette::snow, {0, 0.5f, 0.18f}, {}, {0.6f, 0.62f, 0.55f}});
    AddPiece(scene, t, {"Scarf", Primitives::Cylinder(0.5f, 1, 10), style.scarf, {0, 0.92f, 0}, {}, {0.62f, 0.13f, 0.62f}});
    AddPiece(scene, t, {"ScarfEnd", Primitives::Box(), style.scarf, {0.16f, 0.72f, 0.3f}, {15, 0, 10}, {0.14f, 0.34f, 0.05f}});

    engine::GameObject& head = scene.CreateGameObject("Head", &t);
    head.transform().SetLocalPosition({0, 1.18f, 0.02f});
    AddPiece(scene, head.transform(), {"Face", Primitives::Sphere(0.5f, 1), palette::snow, {}, {}, {0.62f, 0.6f, 0.62f}});
    for (float side : {-1.0f, 1.0f})
        AddPiece(scene, head.transform(), {"Eye", Primitives::Sphere(0.5f, 0), palette::coal, {side * 0.11f, 0.06f, 0.27f}, {}, {0.08f, 0.1f, 0.06f}});
    AddPiece(scene, head.transform(), {"Nose", Primitives::Cone(0.5f, 1, 6), palette::carrot, {0, -0.02f, 0.38f}, {90, 0, 0}, {0.09f, 0.24f, 0.09f}});
    AddHeadwear(scene, head.transform(), style);

    // The head sits at 1.18, so this anchor is 1.63 above the figure's origin, and as the head's
    // child it follows the head.
    engine::GameObject& headTop = scene.CreateGameObject("HeadAnchor", &head.transform());
    headTop.transform().SetLocalPosition({0, 0.45f, 0});
    model.headAnchor = headTop;

    for (float side : {-1.0f, 1.0f}) {
        engine::MeshRenderer& ski = AddPiece(scene, t, {"Ski", Primitives::Box(), style.skis, {side * 0.2f, 0.04f, 0.1f}, {}, {0.14f, 0.05f, 1.25f}});
        // A child of the ski, so the ski's scale applies to its numbers: 0.52 along a ski 1.25
        // long is 0.65 ahead of the ski's middle.
        AddPiece(scene, ski.transform(), {"Tip", Primitives::Box(), style.skis, {0, 1.2f, 0.52f}, {-35, 0, 0}, {1, 1, 0.12f}});
        engine::GameObject& anchor = scene.CreateGameObject("TrailAnchor", &t);
        anchor.transform().SetLocalPosition({side * 0.2f, 0.02f, -0.45f});
        // The anchor for side -1 comes first. It hangs on the figure and not on the ski, so the
        // ski's scale doesn't reach it.
        model.trailAnchors.emplace_back(anchor);
    }
    // The same as a ski's width.
    model.trailWidth = 0.14f;
    model.rankLevel = style.rankLevel;
    return model;
}

std::vector<SkinManager::SkinTemplate> StandInSkins() {
    // Values go in FigureStyle's order: scarf, hat, skis. All three are colours, so a swap still
    // compiles.
    const std::vector<FigureStyle> styles = {
        {{0.95f, 0.2f, 0.25f, 1}, {0.2f, 0.45f, 0.95f, 1}, {0.95f, 0.75f, 0.1f, 1}, Headwear::Beanie, 0},
        {{0.15f, 0.75f, 0.4f, 1}, {0.95f, 0.35f, 0.6f, 1}, {0.2f, 0.55f, 0.95f, 1}, Headwear::Earmuffs, 0},
        {{0.95f, 0.6f, 0.1f, 1}, {0.9f, 0.15f, 0.2f, 1}, {0.25f, 0.25f, 0.3f, 1}, Headwear::TopHat, 5},
        {{0.55f, 0.3f, 0.9f, 1}, {1.0f, 0.82f, 0.2f, 1}, {0.9f, 0.2f, 0.3f, 1}, Headwear::Crown, 15},
    };
    std::vector<SkinManager::SkinTemplate> skins;
    // The lambda copies the style, because `styles` is gone once this function returns and the
    // builders run later.
    for (const FigureStyle& style : styles)
        skins.push_back({style.rankLevel, [style](engine::Scene& scene, engine::Transform* parent) -> engine::GameObject& {
                             return MakeFigure(scene, parent, style).gameObject();
                         }});
    return skins;
}

std::vector<engine::Color> BodyPalette() {
    return {{0.98f, 0.3f, 0.35f, 1}, {0.25f, 0.6f, 1.0f, 1},  {0.3f, 0.85f, 0.45f, 1}, {1.0f, 0.78f, 0.2f, 1},
            {0.7f, 0.4f, 1.0f, 1},   {1.0f, 0.55f, 0.15f, 1}, {0.2f, 0.85f, 0.85f, 1}, {1.0f, 0.45f, 0.75f, 1}};
}

engine::GameObject& MakeCrown(engine::Scene& scene, engine::Transform& parent) {
    engine::GameObject& crown = scene.CreateGameObject("Crown", &parent);
    const engine::Color gold{1.0f, 0.8f, 0.15f, 1};
    AddPiece(scene, crown.transform(), {"Circlet", Primitives::Cylinder(0.5f, 1, 8), gold, {0, 0.12f, 0}, {}, {0.55f, 0.2f, 0.55f}});
    for (int i = 0; i < 6; ++i) {
        // A sixth of a turn per step, so the points stand 60 degrees apart.
        const float a = i * engine::kPi / 3;
        AddPiece(scene, crown.transform(), {"Point", Primitives::Cone(0.5f, 1, 4), gold, {0.24f * std::sin(a), 0.32f, 0.24f * std::cos(a)}, {}, {0.1f, 0.22f, 0.1f}});
    }
    crown.AddComponent<CrownMover>();
    return crown;
}

}  // namespace content
