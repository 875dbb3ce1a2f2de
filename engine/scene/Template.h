// A template is a factory that builds a fresh object tree under a parent (or at the root). Pools and
// the game take templates; nothing copies live objects.
#pragma once

#include <functional>

namespace engine {

class GameObject;
class Scene;
class Transform;

using Template = std::function<GameObject&(Scene&, Transform* parent)>;

}  // namespace engine
