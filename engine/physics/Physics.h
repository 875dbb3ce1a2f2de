// Queries against the current physics world: ray casts and gravity. Results describe the poses
// of the last physics step; pointers in a hit are valid until the end of the frame. Main thread only.
#pragma once

#include <limits>
#include <optional>

#include "engine/core/Math.h"
#include "engine/physics/Layers.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;  // the collider's object
    Rigidbody* rigidbody = nullptr;    // the collider's body, or nullptr for a static collider
};

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest collider on a layer in `layerMask` along the ray, within `maxDistance` of
    // `origin`; none without a world, with a zero direction or a negative distance.
    // Allocates nothing.
    static std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                             LayerMask layerMask = Layers::kAll,
                                             QueryTriggers triggers = QueryTriggers::Ignore);

    static constexpr Vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};
    // Every world starts with kDefaultGravity; without a world the setter does nothing.
    static Vec3 gravity();
    static void SetGravity(Vec3 gravity);
    // The current world's contact solver passes per step (PhysicsWorld::SetSolverIterations); without
    // a world the setter does nothing.
    static void SetSolverIterations(int iterations);
};

}  // namespace engine
