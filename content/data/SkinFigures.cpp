/*
 * Turns a look into a scene hierarchy with a Model at its root, out of piece lists held as data.
 * ConfigureSkins gives the skin manager closures that end in MakeSkinFigure, which adds the
 * shape's body, the head with its headwear, the accessory, then the skis and trail anchors. Pieces
 * of the body, head and extras pass through AddPieces, which settles how many copies are made, and
 * Placed, which works out one copy. The closures share one constant FigureLooks by shared_ptr but
 * hold the trail pool by reference, so the pool must outlive them.
 */
#include "content/data/SkinFigures.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "arena/Model.h"
#include "content/data/Looks.h"
#include "content/data/ReadContent.h"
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

// Alpha is left alone, so shading never changes transparency; the products are not clamped.
Color Shaded(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Starts from `rgba`, so an empty word and an unknown one both give the piece's own colour;
// UnknownWords reports the second.
Color PieceColor(const FigurePiece& p, const User::SkinLook& look) {
    Color c = p.rgba;
    if (p.color == "body") c = look.body;
    else if (p.color == "trim") c = look.trim;
    else if (p.color == "scarf") c = look.scarf;
    else if (p.color == "trail") c = look.trail;
    else if (p.color == "skis") c = look.skis;
    else if (p.color == "snow") c = palette::snow;
    else if (p.color == "coal") c = palette::coal;
    else if (p.color == "carrot") c = palette::carrot;
    else if (p.color == "wood") c = palette::wood;
    return p.shade == 1 ? c : Shaded(c, p.shade);
}

// The last line takes any other word, so a misspelt mesh still shows, as a box. The round meshes
// are 1 across and 1 high, so a scale of 2 makes a sphere 2 wide.
engine::Primitives::MeshPtr PieceMesh(const FigurePiece& p) {
    if (p.mesh == "sphere") return Primitives::Sphere(0.5f, p.detail);
    if (p.mesh == "cone") return Primitives::Cone(0.5f, 1, p.detail);
    if (p.mesh == "cylinder") return Primitives::Cylinder(0.5f, 1, p.detail);
    return Primitives::Box(p.box);
}

// Where the shape puts its head's top and its neck, and how far its body reaches.
struct Frame {
    // Stays zero for a figure without a shape, where "top", "neck" and `front` then add nothing.
    float headTop = 0, neckY = 0, bodyRadius = 0;
};

// The piece on one side (1: as written, -1: mirrored), `around` radians about the vertical.
Piece Placed(const FigurePiece& p, const User::SkinLook& look, const Frame& f, float side, float around) {
    Vec3 at = p.position;
    if (p.from == "top") at.y = at.y + f.headTop;
    else if (p.from == "neck") at.y = at.y + f.neckY;
    // With `front` 1 and a body radius of 0.5 the piece moves 0.5 ahead; a negative `front` puts
    // it behind. A ring is centred on the point shifted this way.
    at.z = at.z + p.front * f.bodyRadius;
    // Angle 0 lies straight ahead on +z and a quarter turn lies on +x. Only the position goes
    // round: the copies keep the angles as written and do not turn to face outward.
    if (p.ring > 0) {
        at.x = at.x + p.ringRadius * std::sin(around);
        at.z = at.z + p.ringRadius * std::cos(around);
    }
    const Vec3 angles = p.angles;
    const Vec3 scale = p.scale;
    // Mirroring across x = 0 reverses x and the turns about y and z but not the turn about x:
    // position (0.2, 1, 0.3) with angles (10, 20, 30) becomes (-0.2, 1, 0.3) with (10, -20, -30).
    return {p.name, PieceMesh(p), PieceColor(p, look), {side * at.x, at.y, at.z}, {angles.x, side * angles.y, side * angles.z}, scale};
}

// Adds the piece (its pair, its ring) under `parent`; the first renderer made.
engine::MeshRenderer* AddPieces(engine::Scene& scene, Transform& parent, const FigurePiece& p, const User::SkinLook& look, const Frame& f) {
    engine::MeshRenderer* first = nullptr;
    auto add = [&](float side, float around) {
        engine::MeshRenderer& r = AddPiece(scene, parent, Placed(p, look, f, side, around));
        if (!first) first = &r;
    };
    // A ring takes precedence, so `mirrored` is ignored on a piece that has both. A ring of 4 with
    // a step of 1.57 stands at 0, 1.57, 3.14 and 4.71 radians.
    if (p.ring > 0)
        for (int i = 0; i < p.ring; ++i) add(1, static_cast<float>(i) * p.ringStep);
    else if (p.mirrored)
        for (float side : {-1.0f, 1.0f}) add(side, 0);
    else
        add(1, 0);
    return first;
}

// The first of duplicate names wins, and null means nothing is worn. The pointer leads into
// `list`, so it is good only while that vector lives unchanged.
const FigureExtra* Named(const std::vector<FigureExtra>& list, std::string_view name) {
    for (const FigureExtra& e : list)
        if (e.name == name) return &e;
    return nullptr;
}

SceneSkins LoadSceneSkins() {
    SceneSkins skins;
    auto text = engine::Resources::LoadText("Settings/SkinScene");
    // A file that lacks either list is refused whole: the reset also drops what was read, so the
    // fallback is exactly one snowman from rank level 0 and the colour white.
    if (!text || !engine::RecordJson::Overwrite(*text, skins) || skins.SkinTemplates.empty() || skins.Colors.empty()) {
        engine::Log::Warning("Settings/SkinScene is missing or unreadable; opponents wear plain snowmen");
        skins = {};
        skins.SkinTemplates.push_back({0, User::SkinLook{"snowman", "beanie", "scarf"}});
        skins.Colors.push_back({1, 1, 1, 1});
    }
    return skins;
}

}  // namespace

// Only reports; the pieces stay as they are. ReadContent finds this method by its name and logs
// the result. A path reads like "snowman.body[2](button).mesh".
std::vector<SettingsProblem> FigureLooks::UnknownWords() const {
    std::vector<SettingsProblem> problems;
    const auto check = [&](const FigurePiece& p, const std::string& path) {
        const auto one = [](std::string_view word, std::initializer_list<std::string_view> words) {
            return std::find(words.begin(), words.end(), word) != words.end();
        };
        // An empty mesh is a problem too, so a piece that leaves the word out is reported,
        // although PieceMesh draws it as a box.
        if (!one(p.mesh, {"sphere", "cone", "cylinder", "box"})) problems.push_back({path + ".mesh", "\"" + p.mesh + "\" is no mesh"});
        // Keep these words in step with PieceColor: one added only there is reported although it
        // works, and one added only here passes silently and shows `rgba`.
        if (!one(p.color, {"", "body", "trim", "scarf", "trail", "skis", "snow", "coal", "carrot", "wood"}))
            problems.push_back({path + ".color", "\"" + p.color + "\" is no colour"});
        if (!one(p.from, {"", "top", "neck"})) problems.push_back({path + ".from", "\"" + p.from + "\" is neither top nor neck"});
    };
    const auto each = [&](const std::vector<FigurePiece>& pieces, const std::string& path) {
        for (std::size_t i = 0; i < pieces.size(); ++i) check(pieces[i], path + "[" + std::to_string(i) + "](" + pieces[i].name + ")");
    };
    for (const FigureShape& s : shapes) {
        each(s.body, s.name + ".body");
        each(s.head, s.name + ".head");
    }
    for (const auto* list : {&headwear, &accessories})
        for (const FigureExtra& e : *list) each(e.pieces, e.name);
    check(ski, "ski");
    check(skiTip, "skiTip");
    return problems;
}

// Null for an unknown name; MakeSkinFigure then falls back to the first shape.
const FigureShape* FigureLooks::Shape(std::string_view name) const {
    for (const FigureShape& s : shapes)
        if (s.name == name) return &s;
    return nullptr;
}
const FigureExtra* FigureLooks::Headwear(std::string_view name) const { return Named(headwear, name); }
const FigureExtra* FigureLooks::Accessory(std::string_view name) const { return Named(accessories, name); }

std::shared_ptr<const FigureLooks> FigureLooks::Load() {
    auto looks = std::make_shared<FigureLooks>();
    // Not read as a whole, so members absent from the data keep the defaults of the record.
    ReadContent(kResource, *looks, false);
    return looks;
}

void ConfigureSkins(SkinManager& manager, std::shared_ptr<const FigureLooks> figures, TrailForPool::Pool& trails) {
    const SceneSkins skins = LoadSceneSkins();
    manager.makeFigure = [figures, &trails](engine::Scene& scene, engine::Transform* parent, const User::SkinLook& look) -> Model& {
        return MakeSkinFigure(scene, parent, look, figures, &trails);
    };
    manager.Colors = skins.Colors;
    // Cleared first, so configuring again replaces the templates instead of adding to them.
    manager.SkinTemplates.clear();
    // `s` is captured by value because `skins` ends with this function while the templates live on
    // in the manager.
    for (const OpponentSkin& s : skins.SkinTemplates)
        manager.SkinTemplates.push_back({s.rankLevel, [s, figures, &trails](engine::Scene& scene, engine::Transform* parent) -> engine::GameObject& {
                                             Model& model = MakeSkinFigure(scene, parent, s.look, figures, &trails);
                                             model.rankLevel = s.rankLevel;
                                             return model.gameObject();
                                         }});
}

// `figures` must not be null, while `trails` may be. The returned Model belongs to the new root
// object under `parent`.
Model& MakeSkinFigure(engine::Scene& scene, engine::Transform* parent, const User::SkinLook& look,
                      const std::shared_ptr<const FigureLooks>& figures, TrailForPool::Pool* trails) {
    engine::GameObject& root = scene.CreateGameObject("Figure", parent);
    Model& model = root.AddComponent<Model>();
    model.trailPool = trails;
    // Lets the model produce another figure of the same look. The look and the data pointer are
    // copied in, so the closure depends on neither the caller's look nor this figure; it runs only
    // when called, so there is no endless recursion.
    model.figureTemplate = [look, figures, trails](engine::Scene& s, Transform* p) -> engine::GameObject& {
        return MakeSkinFigure(s, p, look, figures, trails).gameObject();
    };
    Transform& t = root.transform();
    const FigureShape* shape = figures->Shape(look.shape);
    if (!shape && !figures->shapes.empty()) shape = &figures->shapes.front();
    // Stands in when the data has no shapes at all: no pieces and zero measures, yet the head
    // object, anchors and skis are still made.
    const FigureShape none;
    const FigureShape& s = shape ? *shape : none;
    const Frame frame{s.headTop, s.neckY, s.bodyRadius};
    engine::MeshRenderer* body = nullptr;
    // The `if` initialiser runs for every piece, so all are added, and the condition keeps only
    // the first renderer as the one to recolour. For a mirrored first piece that is the left copy.
    for (const FigurePiece& piece : s.body)
        if (engine::MeshRenderer* r = AddPieces(scene, t, piece, look, frame); !body) body = r;
    if (body) model.renderer = *body;
    // Head and headwear pieces are placed from the head's centre, not the root. With headY 1.2 and
    // headTop 0.3, a hat piece 0.05 above "top" is at 0.35 on the head, 1.55 above the root.
    engine::GameObject& headObject = scene.CreateGameObject("Head", &t);
    headObject.transform().SetLocalPosition({0, s.headY, s.headForward});
    Transform& head = headObject.transform();
    for (const FigurePiece& piece : s.head) AddPieces(scene, head, piece, look, frame);
    if (const FigureExtra* hat = figures->Headwear(look.headwear))
        for (const FigurePiece& piece : hat->pieces) AddPieces(scene, head, piece, look, frame);
    if (const FigureExtra* extra = figures->Accessory(look.accessory))
        for (const FigurePiece& piece : extra->pieces) AddPieces(scene, t, piece, look, frame);

    // Child of the head, so it follows the head when that moves; headTop 0.3 and a lift of 0.5 put
    // it 0.8 above the head's centre.
    engine::GameObject& headTop = scene.CreateGameObject("HeadAnchor", &head);
    headTop.transform().SetLocalPosition({0, s.headTop + figures->headAnchorLift, 0});
    model.headAnchor = headTop;

    // Left before right, so trailAnchors[0] is the left one.
    for (float side : {-1.0f, 1.0f}) {
        engine::MeshRenderer& ski = AddPiece(scene, t, Placed(figures->ski, look, frame, side, 0));
        // Side 1 on both skis: the tip hangs from a ski that is already placed on its side, so its
        // own values are taken as written.
        AddPiece(scene, ski.transform(), Placed(figures->skiTip, look, frame, 1, 0));
        engine::GameObject& anchor = scene.CreateGameObject("TrailAnchor", &t);
        const Vec3 at = figures->trailAnchor;
        // Hangs from the root, not the ski, so the position is in the figure's space and
        // unaffected by the ski's angles.
        anchor.transform().SetLocalPosition({side * at.x, at.y, at.z});
        model.trailAnchors.emplace_back(anchor);
    }
    model.trailWidth = figures->trailWidth;
    model.trailColor = look.trail;
    return model;
}

}  // namespace content
