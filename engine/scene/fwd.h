// Forward declarations of engine/scene.
#pragma once

namespace engine {
class Object;
class Component;
class GameObject;
class Transform;
class Scene;
struct Collision;
struct ContactPoint;
template <class T>
class WeakRef;
}  // namespace engine
