// Forward declarations of engine/pool.
#pragma once

namespace engine {
template <class T>
class ComponentPool;
}  // namespace engine
