// A convex hull around a cloud of points in the object's local space (field parts). Setting the
// points rebuilds the hull at the next physics step; the hull scales with the object.
#pragma once

#include <span>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class ConvexCollider final : public Collider {
public:
    ConvexCollider() : Collider(Kind::Convex) {}

    std::span<const Vec3> points() const { return points_; }
    void SetPoints(std::vector<Vec3> points);

private:
    std::vector<Vec3> points_;
};

}  // namespace engine
