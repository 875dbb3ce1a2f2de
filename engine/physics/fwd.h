// Forward declarations of engine/physics.
#pragma once

#include <cstdint>

namespace engine {
using LayerMask = std::uint32_t;
class Layers;
class Physics;
class PhysicsWorld;
class Rigidbody;
class Collider;
class SphereCollider;
class CapsuleCollider;
class BoxCollider;
class ConvexCollider;
struct RaycastHit;
// A scoped enum declared without a base has int underneath, so these two can already be used by
// value.
enum class ForceMode;
enum class QueryTriggers;
}  // namespace engine
