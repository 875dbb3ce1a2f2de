// The one shared random generator (xoshiro256**), seedable so a match can be replayed.
// Its own integer and float mappings keep sequences identical across standard libraries.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Random {
public:
    static void Seed(std::uint64_t seed);
    static std::uint64_t NextU64();
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [min, max].
    static float Range(float min, float max);
    // Float in [0, 1].
    static float Value();
    // Uniform point inside the unit circle.
    static Vec2 InsideUnitCircle();
    // Uniform direction on the unit sphere.
    static Vec3 OnUnitSphere();
};

}  // namespace engine
