/*
 * Works out walk directions as plain vectors, keeping no state between calls except the draws
 * taken from the random generator. AvoidFalling probes for ground ahead, left and right in up to
 * two rounds: if the near round finds any ground it decides alone, and the far round runs only
 * when it finds none. The caller gets a turned copy of its direction, with flags for what was
 * done.
 */
#include "ai/Steering.h"

#include "engine/core/Random.h"
#include "arena/FieldGround.h"

using engine::Vec3;

const engine::Quat Steering::leftTurn = engine::AngleAxis(5, engine::vec3::up);
const engine::Quat Steering::rightTurn = engine::AngleAxis(-5, engine::vec3::up);

Vec3 Steering::RandomWalkDirection() {
    // Separate statements keep the order of the draws fixed.
    const float x = engine::Random::Range(-1.0f, 1.0f);
    const float z = engine::Random::Range(-1.0f, 1.0f);
    const float strength = engine::Random::Range(0.2f, 1.0f);
    // Normalizing first leaves the length to the strength: x 0.6, z 0.8 and strength 0.5 give
    // (0.3, 0, 0.4).
    return engine::Normalized(Vec3{x, 0, z}) * strength;
}

Vec3 Steering::FlatDirectionTo(Vec3 from, Vec3 to) {
    Vec3 d = to - from;
    d.y = 0;
    return engine::Normalized(d);
}

engine::LayerMask Steering::FieldColliderMask() { return engine::Layers::Mask({"FieldCollider"}); }

Steering::EdgeTurn Steering::AvoidFalling(Vec3 direction, Vec3 position, Vec3 right, engine::LayerMask layerMask) {
    EdgeTurn out{direction};
    if (engine::Magnitude(direction) <= 0) return out;
    // Every probe is placed from the heading and axes at the start, before any turn.
    const Vec3 n = engine::Normalized(direction);
    const Vec3 p = position + Vec3{0, 0.5f, 0};
    const Vec3 q = p + 2.0f * n;
    const bool f1 = FieldGround::HasGround(q + 3.0f * n, 1, layerMask);
    const bool l1 = FieldGround::HasGround(q - 3.0f * right, 1, layerMask);
    const bool r1 = FieldGround::HasGround(q + 3.0f * right, 1, layerMask);
    Vec3& d = out.direction;
    if (f1 || l1 || r1) {
        if (!f1) {
            // Turns to either side at the same length: (1, 0, 0) becomes (0, 0, 1) or (0, 0, -1).
            // The coin is drawn only here, so probe results shift the later draws of a seeded run.
            d = engine::Random::Value() < 0.5f ? Vec3{-d.z, d.y, d.x} : Vec3{d.z, d.y, -d.x};
            out.turned = out.quarterTurned = true;
        }
        // The same +5° whichever side found ground.
        if (l1 != r1) {
            d = leftTurn * d;
            out.turned = true;
        }
        return out;
    }
    // No ground near ahead (airborne, or over a gap): look further.
    const Vec3 q2 = q + 5.0f * n;
    const bool f2 = FieldGround::HasGround(q2 + 3.0f * n, 10, layerMask);
    const bool l2 = FieldGround::HasGround(q2 - 6.0f * right, 10, layerMask);
    const bool r2 = FieldGround::HasGround(q2 + 6.0f * right, 10, layerMask);
    if (!f2 && !l2 && !r2) {
        d = engine::AngleAxis(90, engine::vec3::up) * d;
        out.turned = true;
    } else if (l2 != r2) {
        // Ground on both sides, or only straight ahead, keeps the heading.
        d = (l2 ? leftTurn : rightTurn) * d;
        out.turned = true;
    }
    return out;
}
