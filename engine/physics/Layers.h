// The named physics layers (GameObject::layer is an index into them) and the layer collision
// matrix. Layer 0 is "Default"; every pair of layers collides until told otherwise. Main thread only.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

using LayerMask = std::uint32_t;

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr LayerMask kAll = 0xFFFFFFFFu;

    // The index of `name`, naming the first free layer after it when it has none yet; -1 when all
    // 32 layers are taken or the name is empty.
    static int Define(std::string_view name);
    // The index of a named layer, or -1.
    static int NameToLayer(std::string_view name);
    // The name of a layer, empty when it has none.
    static std::string_view LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static LayerMask Mask(std::initializer_list<std::string_view> names);
    static constexpr LayerMask MaskOf(int layer) {
        return layer >= 0 && layer < kCount ? LayerMask{1} << layer : LayerMask{0};
    }
    static bool Contains(LayerMask mask, int layer) { return (mask & MaskOf(layer)) != 0; }

    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    // Increases whenever the collision matrix changes, so the physics world can refilter pairs.
    static std::uint64_t matrixVersion();

    // Only "Default" named, every pair colliding (a new app starts clean).
    static void Reset();
};

}  // namespace engine
