// A capsule collider along one local axis; `height` is the full length including both caps. The
// radius scales by the larger world scale across the axis, the height by the scale along it.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
public:
    enum class Axis { X, Y, Z };

    CapsuleCollider() : Collider(Kind::Capsule) {}
    float radius = 0.5f;
    float height = 2.0f;
    Axis direction = Axis::Y;
};

}  // namespace engine
