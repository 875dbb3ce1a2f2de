// The skin figures: builds the figure a catalogue look describes, a Model at its root. Shapes:
// snowman, penguin, robot, bear, fox. Headwear: beanie, tophat, earmuffs, crown, cap, helmet, horns,
// halo, antenna (anything else: none). Accessories: scarf, cape, backpack, wings, medal (anything
// else: none). The body takes the body colour (Model::SetColor recolours it); the rest keep theirs;
// the trails start in the look's trail colour. Main thread only.

#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "arena/TrailForPool.h"
#include "engine/scene/Scene.h"
#include "progression/SkinCatalogue.h"

class Model;
class SkinManager;

namespace content {

// `trails` is where the figure's ski trails come from; none for a figure that leaves none.
Model& MakeSkinFigure(engine::Scene& scene, engine::Transform* parent, const User::SkinLook& look,
                      TrailForPool::Pool* trails = nullptr);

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
// resource leaves one plain snowman and white (logged). Every figure it makes leaves its trails from
// `trails`.
void ConfigureSkins(SkinManager& skins, TrailForPool::Pool& trails);

std::span<const std::string_view> SkinShapes();
std::span<const std::string_view> SkinHeadwear();
std::span<const std::string_view> SkinAccessories();

}  // namespace content
