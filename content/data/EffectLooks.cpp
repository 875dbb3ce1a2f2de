/*
 * Turns the effect looks read from the resource into templates, functions that build one snowball,
 * puff, blow or trail each time they are called. EffectLooks::Load reads the data, and MakePoolDef
 * wraps it in lambdas that keep their own copies, so the looks may be discarded afterwards. Match
 * tuning is instead read at each call, so it must be available whenever a template runs.
 * MakeSnowFall builds its emitter at once, outside the pools.
 */
#include "content/data/EffectLooks.h"

#include "arena/ArenaFactory.h"
#include "content/data/Looks.h"
#include "content/data/ReadContent.h"
#include "content/data/MatchTuning.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace content {
namespace {

using engine::GameObject;
using engine::ParticleSystem;
using engine::Scene;
using engine::Transform;

// The ball is 1 across at scale 1. Its colour goes into the mesh, and the material stays white so
// as not to tint it again.
GameObject& SnowBallModel(Scene& scene, Transform* parent, engine::Color color) {
    GameObject& model = scene.CreateGameObject("SnowBallModel", parent);
    // One subdivision: round enough to read as a ball, faceted enough to show it rolling.
    auto mesh = Tinted(engine::Primitives::Sphere(0.5f, 1), {color});
    model.AddComponent<engine::MeshRenderer>(mesh, Lit({1, 1, 1, 1}));
    return model;
}

ParticleSystem& Particles(GameObject& g, const ParticleLook& look) {
    ParticleSystem& p = g.AddComponent<ParticleSystem>();
    look.ApplyTo(p);
    return p;
}

engine::Template CrashEffect(const ParticleLook& look) {
    return [look](Scene& scene, Transform* parent) -> GameObject& {
        GameObject& g = scene.CreateGameObject("CrashEffect", parent);
        Particles(g, look);
        g.AddComponent<ParticleForPool>();
        return g;
    };
}

engine::Template BlowEffect(const ParticleLook& sparksLook, const ParticleLook& flakesLook) {
    return [sparksLook, flakesLook](Scene& scene, Transform* parent) -> GameObject& {
        GameObject& g = scene.CreateGameObject("BlowEffect", parent);
        ParticleSystem& sparks = Particles(g, sparksLook);
        // The flakes get a child object of their own, since their emitter has different settings
        // from the sparks on the root.
        GameObject& flakes = scene.CreateGameObject("Flakes", &g.transform());
        ParticleSystem& snow = Particles(flakes, flakesLook);
        ParticleForPool& effect = g.AddComponent<ParticleForPool>();
        // Names both emitters, so the pooled effect covers the child's flakes as well as the
        // root's sparks.
        effect.particles = {sparks, snow};
        return g;
    };
}

engine::Template SkiTrail(const TrailLook& look) {
    return [look](Scene& scene, Transform* parent) -> GameObject& {
        GameObject& g = scene.CreateGameObject("SkiTrail", parent);
        engine::TrailRenderer& trail = g.AddComponent<engine::TrailRenderer>();
        // A trail with no lifetime shows nothing; it stays so until its time is raised.
        trail.time = 0;
        trail.startWidth = Tuning().trailWidth;
        // A share of the tuned width, so both ends scale together: a width of 0.14 with a share of
        // 0.5 ends at 0.07.
        trail.endWidth = Tuning().trailWidth * look.endWidthShare;
        trail.alignment = engine::TrailAlignment::Ground;
        trail.startColor = look.startColor;
        trail.endColor = look.endColor;
        // Trails last their five seconds, but only the last second or so reads clearly: where the AI
        // circles, older loops fade out instead of scribbling over the field.
        trail.colorFadePower = Tuning().trailFadePower;
        trail.minVertexDistance = look.minVertexDistance;
        trail.groundOffset = look.groundOffset;
        trail.material = engine::Material::Create(engine::ShaderKind::Particles);
        g.AddComponent<TrailForPool>();
        return g;
    };
}

}  // namespace

// Overwrites the emitter's settings one by one, except the bursts when the look has none. Each
// call also creates a new material, so emitters do not share one.
void ParticleLook::ApplyTo(ParticleSystem& p) const {
    p.looping = looping;
    p.playOnAwake = playOnAwake;
    p.duration = duration;
    p.rateOverTime = rate;
    // One burst at time 0 of the cycle; with a count of 0 the emitter's existing bursts are left
    // as they are.
    if (burst > 0) p.bursts = {{0, burst}};
    p.startLifetime = {lifetime.min, lifetime.max};
    p.startSpeed = {speed.min, speed.max};
    p.startSize = {size.min, size.max};
    p.startColor = color;
    p.colorOverLifetimeEnd = colorEnd;
    p.sizeOverLifetimeEnd = sizeEnd;
    p.gravityModifier = gravity;
    p.drag = drag;
    // The angle matters to the cone only, though it is copied for either shape.
    p.shape = sphere ? engine::ParticleShape::Sphere : engine::ParticleShape::Cone;
    p.shapeRadius = shapeRadius;
    p.shapeAngle = shapeAngle;
    p.maxParticles = maxParticles;
    p.material = engine::Material::Create(engine::ShaderKind::Particles);
}

// Always returns a value: members that could not be read keep their zero defaults, and there is no
// substitute look.
EffectLooks EffectLooks::Load() {
    EffectLooks looks;
    ReadContent(kResource, looks, true);
    return looks;
}

PoolDef MakePoolDef(engine::WeakRef<GameObject> camera, const EffectLooks& looks) {
    PoolDef def;
    // Captures just the colour and a weak reference, which does not keep the camera alive.
    def.snowball = [camera, color = looks.snowball](Scene& scene, Transform* parent) -> GameObject& {
        auto model = [color](Scene& s, Transform* p) -> GameObject& { return SnowBallModel(s, p, color); };
        GameObject& ball = MakeSnowBall(scene, parent, SnowBallDef{Tuning().snowballSpeed, 0.5f, Tuning().snowballOutOfPlayRadius}, model);
        // The camera is set after the ball is built, as the ball's definition does not carry it.
        if (SnowBall* s = ball.GetComponent<SnowBall>()) s->mainCamera = camera;
        return ball;
    };
    def.crashEffect = CrashEffect(looks.crash);
    def.blowEffect = BlowEffect(looks.blowSparks, looks.blowFlakes);
    def.wheelTrail = SkiTrail(looks.skiTrail);
    return def;
}

// The position and angles are relative to `parent`, and no pool component is added, so nothing
// here returns it to a pool.
GameObject& MakeSnowFall(Scene& scene, Transform* parent, const SnowFallLook& look) {
    GameObject& g = scene.CreateGameObject("SnowFall", parent);
    g.transform().SetLocalPosition(look.position);
    g.transform().SetLocalEulerAngles(look.angles);
    Particles(g, look.particles);
    return g;
}

}  // namespace content
