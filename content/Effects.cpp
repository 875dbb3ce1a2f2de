/*
 * Supplies builder functions that create effect objects from code: particle bursts, a ski trail, a
 * snowball model and falling snow. The pool definition only stores these builders, and each runs
 * when it is called with a scene and a parent. The burst effects share one base setup and then add
 * their own speed, size and fading. The snowfall is separate from the pools and starts by itself.
 */
#include "content/Effects.h"

#include "arena/ArenaFactory.h"
#include "content/Looks.h"
#include "content/Tuning.h"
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

// The colour comes from the tinted mesh; the material stays white so that it does not shift it.
GameObject& SnowBallModel(Scene& scene, Transform* parent) {
    GameObject& model = scene.CreateGameObject("SnowBallModel", parent);
    // One subdivision: round enough to read as a ball, faceted enough to show it rolling.
    auto mesh = Tinted(engine::Primitives::Sphere(0.5f, 1), {{0.96f, 0.98f, 1.0f, 1}});
    model.AddComponent<engine::MeshRenderer>(mesh, Lit({1, 1, 1, 1}));
    return model;
}

// A one-shot burst that does not loop and does not start by itself (the pool plays it).
ParticleSystem& Burst(GameObject& g, int count, engine::Color color) {
    ParticleSystem& p = g.AddComponent<ParticleSystem>();
    p.looping = false;
    p.playOnAwake = false;
    p.duration = 0.2f;
    p.rateOverTime = 0;
    // With the continuous rate at zero, this single burst at time 0 is the only source of
    // particles.
    p.bursts = {{0, count}};
    p.startColor = color;
    p.shape = engine::ParticleShape::Sphere;
    p.material = engine::Material::Create(engine::ShaderKind::Particles);
    return p;
}

GameObject& CrashEffect(Scene& scene, Transform* parent) {
    GameObject& g = scene.CreateGameObject("CrashEffect", parent);
    ParticleSystem& p = Burst(g, 18, {0.95f, 0.97f, 1.0f, 1});
    p.startLifetime = {0.35f, 0.6f};
    p.startSpeed = {3, 7};
    p.startSize = {0.25f, 0.6f};
    p.gravityModifier = 0.8f;
    p.drag = 2;
    p.shapeRadius = 0.3f;
    // Each puff shrinks to a fifth of its size while its alpha runs to zero, so it thins out
    // instead of vanishing abruptly.
    p.sizeOverLifetimeEnd = 0.2f;
    p.colorOverLifetimeEnd = {1, 1, 1, 0};
    g.AddComponent<ParticleForPool>();
    return g;
}

GameObject& BlowEffect(Scene& scene, Transform* parent) {
    GameObject& g = scene.CreateGameObject("BlowEffect", parent);
    ParticleSystem& sparks = Burst(g, 14, {1.0f, 0.85f, 0.3f, 1});
    sparks.startLifetime = {0.3f, 0.55f};
    sparks.startSpeed = {4, 8};
    sparks.startSize = {0.18f, 0.35f};
    sparks.drag = 3;
    sparks.sizeOverLifetimeEnd = 0;
    GameObject& flakes = scene.CreateGameObject("Flakes", &g.transform());
    ParticleSystem& snow = Burst(flakes, 10, {1, 1, 1, 1});
    snow.startLifetime = {0.6f, 1.2f};
    snow.startSpeed = {1.5f, 3.5f};
    snow.startSize = {0.15f, 0.3f};
    snow.gravityModifier = 0.3f;
    snow.colorOverLifetimeEnd = {1, 1, 1, 0};
    ParticleForPool& effect = g.AddComponent<ParticleForPool>();
    // The flakes sit on a child object, so both systems are listed for the pool component to
    // handle them as one effect.
    effect.particles = {sparks, snow};
    return g;
}

GameObject& SkiTrail(Scene& scene, Transform* parent) {
    GameObject& g = scene.CreateGameObject("SkiTrail", parent);
    engine::TrailRenderer& trail = g.AddComponent<engine::TrailRenderer>();
    // The template starts with no trail length in time; whoever uses the trail has to raise this
    // before anything is drawn.
    trail.time = 0;
    trail.startWidth = Tuning().trailWidth;
    // The tail narrows to 60 percent of the head: a width of 0.5 would end at 0.3.
    trail.endWidth = Tuning().trailWidth * 0.6f;
    trail.alignment = engine::TrailAlignment::Ground;
    trail.startColor = {0.55f, 0.7f, 0.9f, 0.55f};
    trail.endColor = {0.55f, 0.7f, 0.9f, 0};
    // Trails last their five seconds, but only the last second or so reads clearly: where the AI
    // circles, older loops fade out instead of scribbling over the field.
    trail.colorFadePower = Tuning().trailFadePower;
    trail.minVertexDistance = 0.15f;
    trail.groundOffset = 0.02f;
    trail.material = engine::Material::Create(engine::ShaderKind::Particles);
    g.AddComponent<TrailForPool>();
    return g;
}

}  // namespace

PoolDef MakePoolDef(engine::WeakRef<GameObject> camera) {
    PoolDef def;
    // The tuning values are read when a snowball is built, not when the definition is made. The
    // weak camera reference is copied into the builder, so it does not keep the camera alive.
    def.snowball = [camera](Scene& scene, Transform* parent) -> GameObject& {
        GameObject& ball = MakeSnowBall(scene, parent, SnowBallDef{Tuning().snowballSpeed, 0.5f, Tuning().snowballOutOfPlayRadius}, SnowBallModel);
        if (SnowBall* s = ball.GetComponent<SnowBall>()) s->mainCamera = camera;
        return ball;
    };
    def.crashEffect = CrashEffect;
    def.blowEffect = BlowEffect;
    def.wheelTrail = SkiTrail;
    return def;
}

GameObject& MakeSnowFall(Scene& scene, Transform* parent) {
    GameObject& g = scene.CreateGameObject("SnowFall", parent);
    g.transform().SetLocalPosition({0, 14, 2});
    // Pitched by 90 degrees so that the cone emits downwards from its height of 14.
    g.transform().SetLocalEulerAngles({90, 0, 0});
    ParticleSystem& p = g.AddComponent<ParticleSystem>();
    p.looping = true;
    p.playOnAwake = true;
    p.duration = 5;
    p.rateOverTime = 45;
    // Flakes travel between 7.5 units (5 s at 1.5) and 17.5 units (7 s at 2.5), so some fade out
    // in the air and others reach the field's level.
    p.startLifetime = {5, 7};
    p.startSpeed = {1.5f, 2.5f};
    p.startSize = {0.08f, 0.16f};
    p.shape = engine::ParticleShape::Cone;
    p.shapeAngle = 8;
    p.shapeRadius = 16;
    // At 45 flakes a second living 7 s at most, about 315 are alive at once, so this cap is not
    // reached.
    p.maxParticles = 400;
    p.material = engine::Material::Create(engine::ShaderKind::Particles);
    return g;
}

}  // namespace content
