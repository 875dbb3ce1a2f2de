// A CPU-simulated particle effect, stepped in LateUpdate on game time and drawn as camera-facing
// low-poly flakes. Play() starts (or resumes) emission from the start of its duration; Stop() stops
// emitting and lets live particles finish, or clears them too. Randomness is the system's own, so
// effects never disturb the shared generator the match replays from.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

enum class ParticleShape {
    Sphere,  // random directions from a point within `radius`
    Cone,    // along forward within `angle` degrees of it, from a disc of `radius`
    Circle,  // outwards in the xz plane from a ring of `radius`
};

enum class SimulationSpace { World, Local };

enum class StopBehavior { StopEmitting, StopEmittingAndClear };

struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int count = 10;
};

// A value drawn uniformly between min and max for each particle.
struct RandomRange {
    float min = 1;
    float max = 1;
};

class ParticleSystem : public Component {
public:
    float duration = 1;  // seconds of one emission cycle
    bool looping = true;
    bool playOnAwake = true;
    RandomRange startLifetime{1, 1};
    RandomRange startSpeed{5, 5};
    RandomRange startSize{0.2f, 0.2f};
    Color startColor{1, 1, 1, 1};
    // Multipliers of size and colour at birth and at death, interpolated over each particle's life.
    float sizeOverLifetimeStart = 1;
    float sizeOverLifetimeEnd = 1;
    Color colorOverLifetimeStart{1, 1, 1, 1};
    Color colorOverLifetimeEnd{1, 1, 1, 1};
    float gravityModifier = 0;  // × 9.81 m/s² downwards
    float drag = 0;             // fraction of speed lost per second
    float rateOverTime = 10;    // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 0.1f;
    float shapeAngle = 25;
    SimulationSpace simulationSpace = SimulationSpace::World;
    int maxParticles = 200;
    // A ShaderKind::Particles material; a shared white one when none is set.
    std::shared_ptr<Material> material;

    ParticleSystem();
    ~ParticleSystem() override;

    void Play();
    void Stop(StopBehavior behavior = StopBehavior::StopEmitting);
    void Clear();
    // Clears, then plays from the start of the cycle.
    void Restart();
    // Emits `count` particles now, whether playing or not.
    void Emit(int count);
    // Advances the simulation by `seconds` (LateUpdate calls it with the frame's game time).
    void Simulate(float seconds);

    // True from Play() until Stop() or, when not looping, until the cycle ended and the last
    // particle died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float cycleTime() const { return cycleTime_; }

    struct Particle {
        Vec3 position;  // in world space, or local to the transform with SimulationSpace::Local
        Vec3 velocity;
        float age;
        float lifetime;
        float size;
        Color color;
    };
    const std::vector<Particle>& particles() const { return particles_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void EmitOne();
    void EmitBursts(float from, float to);
    float Next01();
    float Pick(RandomRange r) { return r.min + (r.max - r.min) * Next01(); }

    std::vector<Particle> particles_;
    float cycleTime_ = 0;
    float emitCarry_ = 0;
    std::uint64_t rng_;
    bool playing_ = false;
    bool emitting_ = false;
};

}  // namespace engine
