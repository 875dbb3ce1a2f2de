/*
 * Spawns particles from random draws, moves them in Euler steps and retires them when their
 * lifetime is up. LateUpdate feeds the frame's game time to Simulate, which first ages and moves
 * the live particles and then emits new ones, so a newborn first moves in the next step. Emission
 * by rate, by burst or by hand ends in EmitOne, which enforces maxParticles. emitting_ drives the
 * cycle, while playing_ only reports state and can be false with particles still in flight.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Time.h"
#include "engine/render/Graphics.h"
#include "engine/render/detail/RenderWorld.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
// Advances by an odd constant, so systems start from different seeds, and the zero state, which
// xorshift can never leave, is 2^64 constructions away.
std::uint64_t seedCounter = 0x9E3779B97F4A7C15ull;
}

ParticleSystem::ParticleSystem() : rng_(seedCounter += 0x9E3779B97F4A7C15ull) { SetNeeds(NeedsLateUpdate); }

ParticleSystem::~ParticleSystem() { detail::ParticleSystems::Remove(this); }

float ParticleSystem::Next01() {
    // xorshift64*: cheap, and private to this system.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    // The top 24 bits over 2^24 fit a float exactly, so the result can be 0 but stays below 1.
    return static_cast<float>((rng_ * 0x2545F4914F6CDD1Dull) >> 40) / static_cast<float>(1 << 24);
}

void ParticleSystem::Awake() { particles_.reserve(static_cast<std::size_t>(std::max(maxParticles, 0))); }

void ParticleSystem::Play() {
    if (!emitting_) {
        cycleTime_ = 0;
        emitCarry_ = 0;
    }
    playing_ = emitting_ = true;
}

void ParticleSystem::Stop(StopBehavior behavior) {
    playing_ = emitting_ = false;
    if (behavior == StopBehavior::StopEmittingAndClear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Restart() {
    // Stopping first resets emitting_; otherwise Play would keep the old cycle time and carry.
    Stop(StopBehavior::StopEmittingAndClear);
    Play();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // At the cap a particle is dropped, not queued for later.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Vec3 position(0), direction(0, 0, 1);
    switch (shape) {
        case ParticleShape::Sphere: {
            // A uniform height with a uniform angle covers the sphere evenly; the cube root below
            // spreads the starting points evenly through its volume.
            const float z = Next01() * 2 - 1, a = Next01() * 2 * kPi, r = std::sqrt(std::max(0.0f, 1 - z * z));
            direction = {r * std::cos(a), z, r * std::sin(a)};
            position = direction * (shapeRadius * std::cbrt(Next01()));
            break;
        }
        case ParticleShape::Cone: {
            // One point of the unit disc sets both where a particle starts and how far it leans out.
            const float a = Next01() * 2 * kPi, r = std::sqrt(Next01());
            const Vec2 d{r * std::cos(a), r * std::sin(a)};
            // At 45 degrees the spread is 1, so a particle at the rim leans out 45 degrees and one
            // at the centre flies straight along +z. The clamp stops short of 90, where the
            // tangent blows up.
            const float spread = std::tan(Clamp(shapeAngle, 0.0f, 89.0f) * kDeg2Rad);
            position = {d.x * shapeRadius, d.y * shapeRadius, 0};
            direction = Normalized(Vec3(d.x * spread, d.y * spread, 1));
            break;
        }
        case ParticleShape::Circle: {
            const float a = Next01() * 360.0f * kDeg2Rad;
            direction = {std::sin(a), 0, std::cos(a)};
            position = direction * shapeRadius;
            break;
        }
    }
    Particle p{position, direction * Pick(startSpeed), 0, std::max(Pick(startLifetime), 1e-3f), Pick(startSize), startColor};
    if (simulationSpace == SimulationSpace::World) {
        p.position = transform().TransformPoint(p.position);
        p.velocity = transform().TransformDirection(p.velocity);
    }
    particles_.push_back(p);
}

void ParticleSystem::EmitBursts(float from, float to) {
    for (const ParticleBurst& b : bursts)
        if (b.time >= from && b.time < to) Emit(b.count);
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0) return;
    Vec3 gravity = vec3::down * (9.81f * gravityModifier);
    // Local velocities are in the transform's axes, so gravity is turned into them to keep pulling
    // down in the world.
    if (simulationSpace == SimulationSpace::Local) gravity = transform().InverseTransformDirection(gravity);
    // Drag 2 over 0.1 s keeps 0.8 of the speed; the floor at 0 stops a long step from reversing
    // the motion.
    const float keep = std::max(0.0f, 1 - drag * seconds);
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += seconds;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so it still gets its own step;
            // order is not kept.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity = (p.velocity + gravity * seconds) * keep;
        p.position += p.velocity * seconds;
        ++i;
    }

    if (emitting_) {
        const float cycle = std::max(duration, 1e-3f);
        float to = cycleTime_ + seconds;
        emitCarry_ += std::max(rateOverTime, 0.0f) * seconds;
        // A whisker of slack keeps summed frame times (10 × 0.1 s) from falling one particle short.
        const int count = static_cast<int>(emitCarry_ + 1e-4f);
        // At 10 per second, 0.25 s gives 2.5: two are emitted and 0.5 waits for the next step.
        emitCarry_ -= static_cast<float>(count);
        Emit(count);
        // Each burst fires once per cycle: the cycle is walked in half-open slices [from, to).
        while (to >= cycle && emitting_) {
            // With a 1 s cycle at 0.9, a 0.3 s step covers [0.9, 1) here and, when looping, [0,
            // 0.2) after the loop.
            EmitBursts(cycleTime_, cycle);
            cycleTime_ = 0;
            if (looping) {
                to -= cycle;
            } else {
                emitting_ = false;
                to = cycle;
            }
        }
        if (emitting_) EmitBursts(cycleTime_, to);
        cycleTime_ = to;
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::LateUpdate() {
    // A run that presents nothing never shows a particle, and nothing else reads them.
    if (Graphics::PresentsNothing()) return;
    if (emitting_ || !particles_.empty()) Simulate(Time::deltaTime());
}

void ParticleSystem::OnEnable() {
    detail::ParticleSystems::Add(this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop(StopBehavior::StopEmittingAndClear);
    detail::ParticleSystems::Remove(this);
}

}  // namespace engine
