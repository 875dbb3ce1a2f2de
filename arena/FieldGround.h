// The walkable ground of the fields, answered by arithmetic: each field part knows its own shape (a
// slab over a disc or a ring sector, in the part's space), so "is there ground straight below this
// point, and which part is it" needs no ray cast. The answer follows the part's pose, scale and
// layer as they are now. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Layers.h"
#include "engine/render/Primitives.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

class BreakablePart;

// The shape of the field part it sits on (the part's root object), as its mesh and collider were
// built from. Counts as ground while enabled in the hierarchy.
class GroundSector : public engine::Component {
public:
    explicit GroundSector(engine::RingSectorDef shape);

    const engine::RingSectorDef shape;

    // Whether the point, in the part's space, lies over the part's solid (height ignored): the
    // convex hull of the sector's mesh, as its collider is.
    bool Covers(engine::Vec3 local) const;

    // The space the part's shape is laid out in: its parent's while the part lies as built (no
    // offset, turn or scale of its own), which the parts of a field share, else its own.
    const engine::Transform& Space() const;

    // The field part on the same object, looked up once; nullptr when there is none.
    BreakablePart* Part() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    // The solid's outline seen from above as half-planes x·nx + z·nz <= limit, all of which hold inside.
    struct Edge {
        float nx, nz, limit;
    };
    // The sides across the arc come first: they turn away most points over a neighbouring part.
    std::vector<Edge> edges_;
    float outer_ = 0;    // no point farther from the axis is inside
    float nearest_ = 0;  // nor any point nearer
    // A circle (x, z) around the whole outline, which turns away most points over other parts of
    // the same ring before the edges are read.
    engine::Vec2 middle_{0, 0};
    float reach_ = 0;
    mutable engine::WeakRef<BreakablePart> part_;
    // Space() as last found, while the transform's change count stays where it was.
    mutable const engine::Transform* space_ = nullptr;
    mutable std::uint64_t spaceSeen_ = ~std::uint64_t{0};
};

struct GroundHit {
    engine::Vec3 point;
    float distance = 0;             // from the probe's origin down to the top of the ground
    BreakablePart* part = nullptr;  // the part hit, or nullptr for ground that is not a field part
};

class FieldGround {
public:
    // The nearest ground straight below `origin` within `length` on a layer in `mask`. Like a ray
    // cast, a probe that starts inside a slab does not see that slab. Ground that is not a field part (no GroundSector is
    // enabled anywhere, as in small test scenes) is found by a physics ray cast instead.
    static std::optional<GroundHit> Probe(engine::Vec3 origin, float length, engine::LayerMask mask);
    // Whether Probe would find ground, answered at the first part found.
    static bool HasGround(engine::Vec3 origin, float length, engine::LayerMask mask);
    // The same question put to the physics world, ray cast against the colliders.
    static std::optional<GroundHit> Raycast(engine::Vec3 origin, float length, engine::LayerMask mask);
    // Enabled sectors, in the order they were enabled.
    static int sectorCount();
};
