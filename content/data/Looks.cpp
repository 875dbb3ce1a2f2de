/*
 * Makes coloured objects in two ways: AddPiece gives a placed child a one-colour material from
 * Lit, while Tinted writes colours into the vertices of a copied mesh.
 */
#include "content/data/Looks.h"

#include <algorithm>

#include "engine/render/MeshRenderer.h"

namespace content {

std::shared_ptr<engine::Material> Lit(engine::Color color) {
    return engine::Material::Create(engine::ShaderKind::Lit, color);
}

engine::MeshRenderer& AddPiece(engine::Scene& scene, engine::Transform& parent, const Piece& piece) {
    engine::GameObject& g = scene.CreateGameObject(piece.name, &parent);
    g.transform().SetLocalPosition(piece.position);
    g.transform().SetLocalEulerAngles(piece.eulerAngles);
    g.transform().SetLocalScale(piece.scale);
    return g.AddComponent<engine::MeshRenderer>(piece.mesh, Lit(piece.color));
}

engine::Primitives::MeshPtr Tinted(const engine::Primitives::MeshPtr& mesh, const std::vector<engine::Color>& colors) {
    // Working on copies leaves the source mesh unchanged for its other users.
    std::vector<engine::Vertex> vertices(mesh->vertices().begin(), mesh->vertices().end());
    std::vector<std::uint32_t> indices(mesh->indices().begin(), mesh->indices().end());
    std::vector<engine::Submesh> submeshes(mesh->submeshes().begin(), mesh->submeshes().end());
    for (std::size_t s = 0; s < submeshes.size() && !colors.empty(); ++s) {
        // Three submeshes with two colours get colours 0, 1 and 1; with no colours the loop is
        // skipped and the old ones stay. A vertex shared by two submeshes ends up with the later
        // one's colour.
        const engine::Color color = colors[std::min(s, colors.size() - 1)];
        for (std::uint32_t i = 0; i < submeshes[s].indexCount; ++i) vertices[indices[submeshes[s].firstIndex + i]].color = color;
    }
    return std::make_shared<engine::Mesh>(std::move(vertices), std::move(indices), std::move(submeshes));
}

}  // namespace content
