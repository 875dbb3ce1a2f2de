/*
 * Takes over the vertex, index and submesh lists, then lets Finish derive the default submesh and
 * the bounding box from them. SetGeometry keeps the id and raises the revision, so a holder of a
 * copy can tell that the same mesh has new contents.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <limits>

namespace engine {

namespace {
std::atomic<std::uint64_t> nextMeshId{1};
}

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices, std::vector<Submesh> submeshes)
    : vertices_(std::move(vertices)), indices_(std::move(indices)), submeshes_(std::move(submeshes)), id_(nextMeshId++) {
    Finish();
}

void Mesh::SetGeometry(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices, std::vector<Submesh> submeshes) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    submeshes_ = std::move(submeshes);
    ++revision_;
    Finish();
}

void Mesh::Finish() {
    if (submeshes_.empty()) submeshes_.push_back({0, static_cast<std::uint32_t>(indices_.size())});
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from inverted extremes lets the first vertex set both corners; the early return
    // keeps them out of an empty mesh's bounds.
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const Vertex& v : vertices_) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    bounds_ = {lo, hi};
}

}  // namespace engine
