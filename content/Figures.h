// Stand-in skins: procedural snow-folk built from primitives (a rounded body, a head with a carrot
// nose, skis, a scarf and a hat) in bright colours, each carrying a Model with its ski trail
// anchors and head anchor. The skin catalogue replaces the list later. Main thread only.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Scene.h"
#include "progression/SkinManager.h"

class Model;

namespace content {

enum class Headwear { Beanie, TopHat, Earmuffs, Crown };

struct FigureStyle {
    engine::Color scarf{0.9f, 0.2f, 0.25f, 1};
    engine::Color hat{0.2f, 0.45f, 0.95f, 1};
    engine::Color skis{0.95f, 0.75f, 0.1f, 1};
    Headwear headwear = Headwear::Beanie;
    int rankLevel = 0;
};

// The body colour is white until Model::SetColor gives it one.
Model& MakeFigure(engine::Scene& scene, engine::Transform* parent, const FigureStyle& style);

// The stand-in figures, cheapest first, as the skin manager takes them.
std::vector<SkinManager::SkinTemplate> StandInSkins();
// The bright body colours opponents are dressed in.
std::vector<engine::Color> BodyPalette();

// The crown the winning player wears; carries a CrownMover.
engine::GameObject& MakeCrown(engine::Scene& scene, engine::Transform& parent);

}  // namespace content
