/*
 * Keeps layer names and the collision matrix in one registry shared by the static methods. An
 * empty name marks a free layer, and the version lets a reader notice matrix changes by comparing
 * numbers.
 */
#include "engine/physics/Layers.h"

#include <array>
#include <string>

namespace engine {

namespace {
struct Registry {
    std::array<std::string, Layers::kCount> names{};
    // Bit b of ignore[a] set: layers a and b do not collide.
    std::array<LayerMask, Layers::kCount> ignore{};
    std::uint64_t version = 0;
    Registry() { names[Layers::kDefault] = "Default"; }
};

Registry& registry() {
    static Registry r;
    return r;
}

bool Valid(int layer) { return layer >= 0 && layer < Layers::kCount; }
}  // namespace

int Layers::Define(std::string_view name) {
    if (name.empty()) return -1;
    if (int existing = NameToLayer(name); existing >= 0) return existing;
    auto& names = registry().names;
    for (int i = 0; i < kCount; ++i) {
        if (names[i].empty()) {
            names[i] = std::string(name);
            return i;
        }
    }
    return -1;
}

int Layers::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    const auto& names = registry().names;
    for (int i = 0; i < kCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string_view Layers::LayerToName(int layer) { return Valid(layer) ? std::string_view(registry().names[layer]) : ""; }

LayerMask Layers::Mask(std::initializer_list<std::string_view> names) {
    LayerMask mask = 0;
    // An unknown name gives -1, which MaskOf turns into 0; names on layers 1 and 3 give 2 | 8 =
    // 10.
    for (std::string_view n : names) mask |= MaskOf(NameToLayer(n));
    return mask;
}

void Layers::IgnoreLayerCollision(int a, int b, bool ignore) {
    // Setting what already holds leaves the version alone, which spares the world a needless
    // refilter.
    if (!Valid(a) || !Valid(b) || GetIgnoreLayerCollision(a, b) == ignore) return;
    auto& r = registry();
    if (ignore) {
        // Both rows are written so that the order of the arguments never matters.
        r.ignore[a] |= MaskOf(b);
        r.ignore[b] |= MaskOf(a);
    } else {
        r.ignore[a] &= ~MaskOf(b);
        r.ignore[b] &= ~MaskOf(a);
    }
    ++r.version;
}

bool Layers::GetIgnoreLayerCollision(int a, int b) {
    return Valid(a) && Valid(b) && (registry().ignore[a] & MaskOf(b)) != 0;
}

std::uint64_t Layers::matrixVersion() { return registry().version; }

void Layers::Reset() {
    auto& r = registry();
    // The count carries on across a reset, say from 5 to 6; restarting at 0 could repeat a number
    // the world has already seen.
    const std::uint64_t version = r.version;
    r = Registry{};
    r.version = version + 1;
}

}  // namespace engine
