// Small builders for the scene's low-poly, flat-shaded look: lit materials of one colour and mesh
// pieces placed under a parent. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/scene/Scene.h"

namespace engine {
class MeshRenderer;
}

namespace content {

std::shared_ptr<engine::Material> Lit(engine::Color color);

// A child object named `name` drawing `mesh` with its own lit material of `color`.
struct Piece {
    std::string name;
    engine::Primitives::MeshPtr mesh;
    engine::Color color{1, 1, 1, 1};
    engine::Vec3 position{0, 0, 0};
    engine::Vec3 eulerAngles{0, 0, 0};
    engine::Vec3 scale{1, 1, 1};
};
engine::MeshRenderer& AddPiece(engine::Scene& scene, engine::Transform& parent, const Piece& piece);

// A copy of `mesh` whose submesh i has vertex colour colors[i] (the last colour for the rest). Parts
// whose material colours the game animates keep their own colours this way.
engine::Primitives::MeshPtr Tinted(const engine::Primitives::MeshPtr& mesh, const std::vector<engine::Color>& colors);

// Colours of the wintry palette.
namespace palette {
inline constexpr engine::Color snow{0.97f, 0.98f, 1.0f, 1};
inline constexpr engine::Color ice{0.78f, 0.9f, 0.98f, 1};
inline constexpr engine::Color iceSide{0.45f, 0.68f, 0.9f, 1};
inline constexpr engine::Color coal{0.12f, 0.12f, 0.16f, 1};
inline constexpr engine::Color carrot{1.0f, 0.5f, 0.12f, 1};
inline constexpr engine::Color wood{0.55f, 0.36f, 0.22f, 1};
}  // namespace palette

}  // namespace content
