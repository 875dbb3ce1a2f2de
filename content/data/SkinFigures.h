// The skin figures: builds the figure a catalogue look describes, a Model at its root, from the
// figures' data, the resource "Content/SkinFigures" (FigureLooks below, read once by the scene): each
// shape's body and head pieces and where its head and neck are, each headwear's and accessory's
// pieces, and the skis. A shape the data does not name is built as its first shape; a headwear or
// accessory it does not name is none. The body (a shape's first piece) takes the body colour
// (Model::SetColor recolours it); the rest keep theirs; the trails start in the look's trail colour.
// Main thread only.

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "arena/TrailForPool.h"
#include "content/data/MatchTuning.h"
#include "storage/SettingsCheck.h"
#include "engine/scene/Scene.h"
#include "progression/SkinCatalogue.h"

class Model;
class SkinManager;

namespace content {

// One piece of a figure: a primitive mesh (a "sphere" of `detail` subdivisions, a "cone" or
// "cylinder" of `detail` segments, or a "box" of size `box`), 0.5 in radius and 1 high, placed on
// its parent. Its colour is one of the look's ("body", "trim", "scarf", "trail", "skis"), a colour
// of the wintry palette ("snow", "coal", "carrot", "wood") or, when `color` is empty, `rgba`; times
// `shade`. `from` "top" puts `position` above the top of the head, "neck" from the neck's height;
// `front` adds that many body radii to z. A `mirrored` piece is a pair, the left one first (x and the
// y and z angles negated); a `ring` is that many copies turned about the vertical, `ringStep`
// radians apart at `ringRadius`.
struct FigurePiece {
    std::string name, mesh;
    int detail = 0;
    TuningVec3 box{1, 1, 1};
    std::string color;
    engine::Color rgba{1, 1, 1, 1};
    float shade = 1;
    std::string from;
    float front = 0;
    TuningVec3 position, angles;
    TuningVec3 scale{1, 1, 1};
    bool mirrored = false;
    int ring = 0;
    float ringRadius = 0, ringStep = 0;
    template <class V>
    void Fields(V& v) {
        v("name", name)("mesh", mesh)("detail", detail)("box", box)("color", color)("rgba", rgba)("shade", shade)("from", from)(
            "front", front)("position", position)("angles", angles)("scale", scale)("mirrored", mirrored)("ring", ring)(
            "ringRadius", ringRadius)("ringStep", ringStep);
    }
};

// A shape: its pieces on the root (the first is the body) and on the head, which sits at `headY`
// (and `headForward` ahead); `headTop` is the top of the head above its centre, `neckY` the neck's
// height and `bodyRadius` how far the body reaches forward and back.
struct FigureShape {
    std::string name;
    float headY = 0, headForward = 0, headTop = 0, neckY = 0, bodyRadius = 0;
    std::vector<FigurePiece> body, head;
    template <class V>
    void Fields(V& v) {
        v("name", name)("headY", headY)("headForward", headForward)("headTop", headTop)("neckY", neckY)("bodyRadius", bodyRadius)(
            "body", body)("head", head);
    }
};

// A headwear (its pieces on the head) or an accessory (on the root).
struct FigureExtra {
    std::string name;
    std::vector<FigurePiece> pieces;
    template <class V>
    void Fields(V& v) {
        v("name", name)("pieces", pieces);
    }
};

struct FigureLooks {
    std::vector<FigureShape> shapes;
    std::vector<FigureExtra> headwear, accessories;
    // The right ski (the left one mirrors it), its tip on it, and where the right trail starts.
    FigurePiece ski, skiTip;
    TuningVec3 trailAnchor;
    float trailWidth = 0;
    float headAnchorLift = 0;  // the name label's anchor above the top of the head

    // The pieces whose mesh, colour or `from` is none of the words above, with their paths.
    std::vector<SettingsProblem> UnknownWords() const;

    const FigureShape* Shape(std::string_view name) const;
    const FigureExtra* Headwear(std::string_view name) const;
    const FigureExtra* Accessory(std::string_view name) const;

    static std::unique_ptr<FigureLooks> Create() { return std::make_unique<FigureLooks>(); }
    // The resource, its problems logged.
    static std::shared_ptr<const FigureLooks> Load();
    static constexpr const char* kResource = "Content/SkinFigures.json";
    template <class V>
    void Fields(V& v) {
        v("shapes", shapes)("headwear", headwear)("accessories", accessories)("ski", ski)("skiTip", skiTip)("trailAnchor", trailAnchor)(
            "trailWidth", trailWidth)("headAnchorLift", headAnchorLift);
    }
};

// `trails` is where the figure's ski trails come from; none for a figure that leaves none.
Model& MakeSkinFigure(engine::Scene& scene, engine::Transform* parent, const User::SkinLook& look,
                      const std::shared_ptr<const FigureLooks>& figures, TrailForPool::Pool* trails = nullptr);

// One opponent's figure and the lowest rank + 1 at which opponents wear it.
struct OpponentSkin {
    int rankLevel = 0;
    User::SkinLook look;
    template <class V>
    void Fields(V& v) {
        v("rankLevel", rankLevel)("look", look);
    }
};

// The resource "Settings/SkinScene": the opponents' figures and the body-colour palette.
struct SceneSkins {
    std::vector<OpponentSkin> SkinTemplates;
    std::vector<engine::Color> Colors;
    static std::unique_ptr<SceneSkins> Create() { return std::make_unique<SceneSkins>(); }
    template <class V>
    void Fields(V& v) {
        v("SkinTemplates", SkinTemplates)("Colors", Colors);
    }
};

// Gives the game's skin manager its figure maker, the opponents' templates (each with its rank
// level) and the body-colour palette from the resource "Settings/SkinScene"; a missing or unreadable
// resource leaves one plain snowman and white (logged). Every figure it makes is built from
// `figures` and leaves its trails from `trails`.
void ConfigureSkins(SkinManager& skins, std::shared_ptr<const FigureLooks> figures, TrailForPool::Pool& trails);

}  // namespace content
