// The pools' templates: the snowball (a slightly faceted white sphere), the crash puff of snow, the
// blow effect of a hit contestant (a burst of sparks and flakes) and the ski trail; and the falling
// snow. Their looks are data, the resource "Content/Effects" (EffectLooks below), read once at start;
// the file is their only source, so every member is written there and a missing one is reported
// (it then reads as zero). Main thread only.
#pragma once

#include <memory>
#include <string>

#include "arena/PoolManager.h"
#include "content/data/MatchTuning.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

namespace engine {
class ParticleSystem;
}

namespace content {

// A value drawn between min and max for each particle.
struct SpreadLook {
    float min = 0, max = 0;
    template <class V>
    void Fields(V& v) {
        v("min", min)("max", max);
    }
};

// One particle emitter: a steady one (`rate` a second) or a burst of `burst` (0: none) when played;
// a pool's effect waits to be played, the snow fall starts by itself.
struct ParticleLook {
    bool looping = false;
    bool playOnAwake = false;
    float duration = 0;  // seconds of one cycle
    int burst = 0;
    float rate = 0;
    SpreadLook lifetime, speed, size;
    engine::Color color{0, 0, 0, 0}, colorEnd{0, 0, 0, 0};  // at birth, and the multiplier at death
    float sizeEnd = 0;                  // the size's multiplier at death
    float gravity = 0;                  // × 9.81 m/s² downwards
    float drag = 0;
    bool sphere = false;  // from a sphere of `shapeRadius`; else a cone of `shapeAngle` from a disc
    float shapeRadius = 0, shapeAngle = 0;
    int maxParticles = 0;

    void ApplyTo(engine::ParticleSystem& p) const;
    template <class V>
    void Fields(V& v) {
        v("looping", looping)("playOnAwake", playOnAwake)("duration", duration)("burst", burst)("rate", rate)("lifetime", lifetime)("speed", speed)(
            "size", size)("color", color)("colorEnd", colorEnd)("sizeEnd", sizeEnd)("gravity", gravity)("drag", drag)(
            "sphere", sphere)("shapeRadius", shapeRadius)("shapeAngle", shapeAngle)("maxParticles", maxParticles);
    }
};

// The ski trail; its width and fading are match tuning (MatchTuning.h).
struct TrailLook {
    engine::Color startColor{0, 0, 0, 0}, endColor{0, 0, 0, 0};
    float endWidthShare = 0;  // of the start width
    float minVertexDistance = 0;
    float groundOffset = 0;
    template <class V>
    void Fields(V& v) {
        v("startColor", startColor)("endColor", endColor)("endWidthShare", endWidthShare)("minVertexDistance", minVertexDistance)(
            "groundOffset", groundOffset);
    }
};

struct SnowFallLook {
    TuningVec3 position, angles;
    ParticleLook particles;
    template <class V>
    void Fields(V& v) {
        v("position", position)("angles", angles)("particles", particles);
    }
};

struct EffectLooks {
    engine::Color snowball{0, 0, 0, 0};
    ParticleLook crash, blowSparks, blowFlakes;
    TrailLook skiTrail;
    SnowFallLook snowFall;

    static std::unique_ptr<EffectLooks> Create() { return std::make_unique<EffectLooks>(); }
    // The resource, its problems logged.
    static EffectLooks Load();
    static constexpr const char* kResource = "Content/Effects.json";
    template <class V>
    void Fields(V& v) {
        v("snowball", snowball)("crash", crash)("blowSparks", blowSparks)("blowFlakes", blowFlakes)("skiTrail", skiTrail)(
            "snowFall", snowFall);
    }
};

// `camera` is the game camera, which snowballs use to put their effects in front of themselves.
PoolDef MakePoolDef(engine::WeakRef<engine::GameObject> camera, const EffectLooks& looks);

// The falling-snow effect, a wide emitter high above the field.
engine::GameObject& MakeSnowFall(engine::Scene& scene, engine::Transform* parent, const SnowFallLook& look);

}  // namespace content
