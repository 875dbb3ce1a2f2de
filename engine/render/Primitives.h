// Procedural low-poly meshes, centred on the origin, flat-shaded. Each is built once per distinct
// set of parameters and shared from a cache afterwards. Main thread only.
//
// Angles of sectors are degrees about the y axis, 0 towards +z (forward) and 90 towards +x (right).
#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

// A slab shaped like a piece of a ring (or of a disc when innerRadius is 0): the pieces a round
// field is made of. Submesh 0 is the top face, submesh 1 the sides and the bottom.
struct RingSectorDef {
    float innerRadius = 0;
    float outerRadius = 1;
    float startAngle = 0;
    float endAngle = 360;
    float thickness = 0.2f;
    int segments = 16;  // across the whole arc
    bool operator==(const RingSectorDef&) const = default;
};

class Primitives {
public:
    using MeshPtr = std::shared_ptr<const Mesh>;

    static MeshPtr Box(Vec3 size = {1, 1, 1});
    // An icosphere: 20 triangles at subdivision 0, ×4 per further subdivision.
    static MeshPtr Sphere(float radius = 0.5f, int subdivisions = 1);
    // Upright along y; `height` includes both caps.
    static MeshPtr Capsule(float radius = 0.5f, float height = 2, int segments = 10);
    static MeshPtr Cylinder(float radius = 0.5f, float height = 1, int segments = 12);
    // Base at y = -height/2, apex at +height/2.
    static MeshPtr Cone(float radius = 0.5f, float height = 1, int segments = 12);
    // In the xz plane facing up, `cells` quads along each side.
    static MeshPtr Plane(Vec2 size = {10, 10}, int cells = 1);
    static MeshPtr RingSector(const RingSectorDef& def);
    static MeshPtr DiscSector(float radius, float startAngle, float endAngle, float thickness, int segments = 16) {
        return RingSector({0, radius, startAngle, endAngle, thickness, segments});
    }

    // Drops cached meshes nobody else holds.
    static void TrimCache();
};

}  // namespace engine
