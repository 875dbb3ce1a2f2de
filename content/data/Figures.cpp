/*
 * Builds a crown from a flat ring and six cones under one parent object, so that it moves as a
 * whole.
 */
#include "content/data/Figures.h"

#include <cmath>

#include "arena/CrownMover.h"
#include "content/data/Looks.h"
#include "engine/render/MeshRenderer.h"

namespace content {

engine::GameObject& MakeCrown(engine::Scene& scene, engine::Transform& parent) {
    engine::GameObject& crown = scene.CreateGameObject("Crown", &parent);
    const engine::Color gold{1.0f, 0.8f, 0.15f, 1};
    AddPiece(scene, crown.transform(), {"Circlet", engine::Primitives::Cylinder(0.5f, 1, 8), gold, {0, 0.12f, 0}, {}, {0.55f, 0.2f, 0.55f}});
    // The points stand 60 degrees apart at radius 0.24, just inside the ring's 0.275 (0.5 scaled
    // by 0.55), so they rise from its rim.
    for (int i = 0; i < 6; ++i) {
        const float a = i * engine::kPi / 3;
        AddPiece(scene, crown.transform(), {"Point", engine::Primitives::Cone(0.5f, 1, 4), gold, {0.24f * std::sin(a), 0.32f, 0.24f * std::cos(a)}, {}, {0.1f, 0.22f, 0.1f}});
    }
    crown.AddComponent<CrownMover>();
    return crown;
}

}  // namespace content
