/*
 * Collects finished triangles in one list per submesh and flattens the lists into a mesh on Build.
 * Each triangle carries its own three vertices, so the indices simply count up. Build only reads,
 * so more can be added afterwards and the mesh built again.
 */
#include "engine/render/MeshBuilder.h"

namespace engine {

MeshBuilder& MeshBuilder::Add(const Mesh& mesh, const Mat4& transform, Color tint, int submesh) {
    if (submesh < 0) submesh = 0;
    // A number past the end adds empty lists up to it: submesh 2 on a new builder makes three.
    if (static_cast<std::size_t>(submesh) >= submeshes_.size()) submeshes_.resize(static_cast<std::size_t>(submesh) + 1);
    auto& out = submeshes_[static_cast<std::size_t>(submesh)];
    // The inverse transpose keeps normals perpendicular to their faces under uneven scale: with
    // scale (2, 1, 1), normal (1, 1, 0) turns into (0.5, 1, 0) before normalising. The transform
    // must be invertible, so no axis may be scaled to zero.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // A mirroring transform turns clockwise faces anticlockwise; swapping two corners restores them.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0;
    auto indices = mesh.indices();
    auto vertices = mesh.vertices();
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        Triangle t;
        for (int k = 0; k < 3; ++k) {
            const Vertex& src = vertices[indices[i + static_cast<std::size_t>(k)]];
            Vertex& dst = t.v[k];
            dst.position = Vec3(transform * Vec4(src.position, 1));
            dst.normal = Normalized(normalMatrix * src.normal);
            dst.color = src.color * tint;
        }
        if (mirrored) std::swap(t.v[1], t.v[2]);
        out.push_back(t);
    }
    return *this;
}

MeshBuilder& MeshBuilder::AddTriangle(Vec3 a, Vec3 b, Vec3 c, Color color, int submesh) {
    if (submesh < 0) submesh = 0;
    if (static_cast<std::size_t>(submesh) >= submeshes_.size()) submeshes_.resize(static_cast<std::size_t>(submesh) + 1);
    // The normal follows from the winding, so swapping two corners makes the triangle face the
    // other way.
    const Vec3 n = Normalized(glm::cross(b - a, c - a));
    submeshes_[static_cast<std::size_t>(submesh)].push_back({{{a, n, color}, {b, n, color}, {c, n, color}}});
    return *this;
}

std::size_t MeshBuilder::triangleCount() const {
    std::size_t n = 0;
    for (const auto& s : submeshes_) n += s.size();
    return n;
}

std::shared_ptr<Mesh> MeshBuilder::Build() const {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Submesh> submeshes;
    vertices.reserve(triangleCount() * 3);
    indices.reserve(triangleCount() * 3);
    for (const auto& s : submeshes_) {
        // Taken before this list's indices are appended, so firstIndex marks its start: lists of 2
        // and 1 triangles give ranges (0, 6) and (6, 3).
        Submesh range{static_cast<std::uint32_t>(indices.size()), static_cast<std::uint32_t>(s.size() * 3)};
        for (const Triangle& t : s)
            for (const Vertex& v : t.v) {
                indices.push_back(static_cast<std::uint32_t>(vertices.size()));
                vertices.push_back(v);
            }
        submeshes.push_back(range);
    }
    return std::make_shared<Mesh>(std::move(vertices), std::move(indices), std::move(submeshes));
}

}  // namespace engine
