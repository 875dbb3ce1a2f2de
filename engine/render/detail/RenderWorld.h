// The enabled render components, in the order they were enabled. Components add themselves in
// OnEnable and leave in OnDisable (and, as a safety net, in their destructors); Graphics reads the
// lists when it builds a frame. Main thread only.
#pragma once

#include <algorithm>
#include <vector>

namespace engine {

class MeshRenderer;
class Camera;
class Light;
class TrailRenderer;
class ParticleSystem;

namespace detail {

template <class T>
class Registered {
public:
    static void Add(T* c) {
        if (std::find(list_.begin(), list_.end(), c) == list_.end()) list_.push_back(c);
    }
    static void Remove(T* c) { std::erase(list_, c); }
    static const std::vector<T*>& All() { return list_; }

private:
    static inline std::vector<T*> list_;
};

using Renderers = Registered<MeshRenderer>;
using Cameras = Registered<Camera>;
using Lights = Registered<Light>;
using Trails = Registered<TrailRenderer>;
using ParticleSystems = Registered<ParticleSystem>;

}  // namespace detail
}  // namespace engine
