// Triangle geometry for the renderer: flat-shaded vertices (every triangle has its own three, with
// the face normal), indices and submeshes (one per material slot). Front faces wind clockwise seen
// from outside, so cross(b - a, c - a) points out. Meshes are shared; change one only between frames.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Vertex {
    Vec3 position{0, 0, 0};
    Vec3 normal{0, 1, 0};
    Color color{1, 1, 1, 1};  // multiplied with the material colour
};

// A range of the index list drawn with one material.
struct Submesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

struct Bounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
};

class Mesh {
public:
    // One submesh over all indices when `submeshes` is empty.
    Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices, std::vector<Submesh> submeshes = {});
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::span<const Vertex> vertices() const { return vertices_; }
    std::span<const std::uint32_t> indices() const { return indices_; }
    std::span<const Submesh> submeshes() const { return submeshes_; }
    int submeshCount() const { return static_cast<int>(submeshes_.size()); }
    std::size_t triangleCount() const { return indices_.size() / 3; }
    const Bounds& bounds() const { return bounds_; }

    // Replaces the geometry (an animated or regenerated mesh); the GPU copy follows at the next frame.
    void SetGeometry(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices, std::vector<Submesh> submeshes = {});

    // Process-unique, never reused; backends key their GPU copies by it.
    std::uint64_t id() const { return id_; }
    // Increases with every SetGeometry.
    std::uint32_t revision() const { return revision_; }

private:
    void Finish();

    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Submesh> submeshes_;
    Bounds bounds_;
    std::uint64_t id_;
    std::uint32_t revision_ = 0;
};

}  // namespace engine
