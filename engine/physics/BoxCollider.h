// An axis-aligned box collider in the object's local space; `size` is the full edge lengths.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(Kind::Box) {}
    Vec3 size{1.0f};
};

}  // namespace engine
