/*
 * Takes over the points, then queues the collider's tree for rebuilding.
 */
#include "engine/physics/ConvexCollider.h"

namespace engine {

void ConvexCollider::SetPoints(std::vector<Vec3> points) {
    points_ = std::move(points);
    ShapeChanged();
}

}  // namespace engine
