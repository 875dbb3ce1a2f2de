// Merges primitives, each moved, turned, scaled and tinted, into one mesh: procedural figures and
// props drawn with one draw call per material slot.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshBuilder {
public:
    // Adds every triangle of `mesh` into submesh `submesh` of the result, transformed by `transform`
    // and with vertex colours multiplied by `tint`. A mirroring transform keeps faces outward.
    MeshBuilder& Add(const Mesh& mesh, const Mat4& transform = Mat4(1.0f), Color tint = {1, 1, 1, 1}, int submesh = 0);
    MeshBuilder& Add(const Mesh& mesh, Vec3 position, Quat rotation, Vec3 scale, Color tint = {1, 1, 1, 1},
                     int submesh = 0) {
        return Add(mesh, TRS(position, rotation, scale), tint, submesh);
    }
    // One flat triangle, clockwise seen from its front.
    MeshBuilder& AddTriangle(Vec3 a, Vec3 b, Vec3 c, Color color = {1, 1, 1, 1}, int submesh = 0);

    std::size_t triangleCount() const;
    // The merged mesh; submeshes that received nothing stay as empty ranges so slots keep their index.
    std::shared_ptr<Mesh> Build() const;

private:
    struct Triangle {
        Vertex v[3];
    };
    std::vector<std::vector<Triangle>> submeshes_;
};

}  // namespace engine
