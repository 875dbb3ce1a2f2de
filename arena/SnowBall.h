// The ball a contestant pushes and shoots. While held it follows its holder's anchor and grows with
// the holder's travel; once shot it moves a fixed step per physics step, growing as it rolls, until it
// hits a contestant, another ball or the dead area. Pooled: rented by the holder's ball making and
// returned when it crashes, at Back (by the holder) and at Title. Main thread only.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

namespace engine {
class Rigidbody;
}
class BallHolderController;
struct ArenaServices;

// Per-scene values of the snowball template; MakeSnowBall (arena/ArenaFactory.h) takes them.
struct SnowBallDef {
    float speed = 0.28f;  // distance factor per physics step
    float radius = 0.5f;  // collider radius at scale 1
    // A shot ball this far (horizontally) from the field's centre and heading farther out can meet
    // nobody again: contestants slide at most a few metres past the edge before they drop.
    float outOfPlayRadius = 30.0f;
};

class SnowBall : public engine::Component {
public:
    explicit SnowBall(SnowBallDef def = {});

    // The match's managers (its pools, the bounce switch); the pool that builds the ball binds them.
    void Bind(const ArenaServices& services) { services_ = &services; }

    // What a clash with another ball does to this one.
    enum class Clash { Destroyed, Unaffected, Bounce };
    static Clash ClashWith(float ownSize, float otherSize, bool bounceEnabled);
    // Whether a shot ball at `position` moving along `direction` has left play for good (centre at the origin).
    static bool OutOfPlay(engine::Vec3 position, engine::Vec3 direction, float radius);
    // The size after rolling `distance` at growth rate `ratio`.
    static float Grown(float size, float ratio, float distance) { return size + ratio * distance / (size + 0.1f); }

    float Size = 0;
    float SizeUpRatio = 0.2f;
    engine::Vec3 AccelDirection{0, 0, 0};
    float speed;            // from SnowBallDef
    float outOfPlayRadius;  // from SnowBallDef
    // Configured per scene: the game camera, and the visual mesh turned to show rolling.
    engine::WeakRef<engine::GameObject> mainCamera;
    engine::WeakRef<engine::GameObject> modelTransform;
    engine::WeakRef<engine::GameObject> HolderAnchor;
    engine::Vec3 ballAnchorOffset{0, 0, 0};
    engine::Vec3 prevPos{0, 0, 0};

    BallHolderController* owner() const;
    engine::Rigidbody* rigid() const;

    void Init(BallHolderController& owner, engine::GameObject& anchor, float size, engine::Vec3 snowballAnchorOffset);
    void Move(engine::GameObject& holder);
    void UpdateSize(float distance);
    void AttackedDirectlyBySnowball();
    void Crash();
    // Bounces off a ball of similar size, from the clash's relative velocity and first contact normal.
    void Bound(engine::Vec3 relativeVelocity, engine::Vec3 contactNormal);

    void OnEnable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Component& otherCollider) override;

private:
    void HitContestant(BallHolderController& victim);
    void ShowCrashEffect(float cameraOffset);
    void SetSize(float size);
    // Back to the pool, the holder told; no effect shown.
    void Release();

    const ArenaServices* services_ = nullptr;
    engine::WeakRef<BallHolderController> owner_;
    engine::WeakRef<engine::Rigidbody> rigid_;
    bool isInited_ = false;
};
