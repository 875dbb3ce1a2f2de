/*
 * Keeps four words of generator state for the whole program and derives every integer, float and
 * point from NextU64. Since all callers advance the same state, a replay needs the same seed and
 * the same order of calls. The state has no lock.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
std::uint64_t state[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 0x2545F4914F6CDD1Dull};

std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
    // SplitMix advances seed through its reference, so the four words differ and can't all be
    // zero, a state the generator would never leave.
    for (auto& s : state) s = SplitMix(seed);
}

std::uint64_t Random::NextU64() {
    const std::uint64_t result = Rotl(state[1] * 5, 7) * 9;
    const std::uint64_t t = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = Rotl(state[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range returns without drawing, so it doesn't advance the sequence.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widening first keeps the span from overflowing int. The draw is then scaled to it: for
    // Range(0, 6), a draw of 2^63 is half the scale and gives 3.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift keeps the bias far below anything a game can notice.
    auto hi = static_cast<std::uint64_t>((static_cast<unsigned __int128>(NextU64()) * span) >> 64);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(hi));
}

// Keeps the top 24 bits, which a float holds exactly; dividing by 2^24 - 1 makes 1 reachable.
float Random::Value() { return static_cast<float>(NextU64() >> 40) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Vec2 Random::InsideUnitCircle() {
    for (;;) {
        // Points outside the circle are redrawn, so the number of draws varies. Braces fix the
        // order, x before y.
        Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec3 Random::OnUnitSphere() {
    for (;;) {
        Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        float len2 = glm::dot(p, p);
        // Corners of the cube are rejected to keep directions even, and very short vectors because
        // they normalise poorly.
        if (len2 > 1e-4f && len2 <= 1.0f) return p / std::sqrt(len2);
    }
}

}  // namespace engine
