/*
 * Moves, grows and finishes a pooled snowball. Init ties it to a holder and an anchor; FixedUpdate
 * then snaps it to the anchor and, when AccelDirection is set, carries it along that direction.
 * Collisions are sorted by tag: another ball goes through ClashWith, a contestant through
 * HitContestant. Crash shows an effect and calls Release, which pools the ball and tells the
 * holder. Handlers called on the way may release the ball, so owner() is read again after them.
 */
#include "arena/SnowBall.h"

#include "arena/ArenaServices.h"
#include "arena/BallHolderController.h"
#include "arena/MatchServices.h"
#include "arena/PoolManager.h"
#include "engine/physics/Rigidbody.h"
#include "flow/StateManager.h"

using engine::Vec3;

namespace {
constexpr float kCrashEffectSeconds = 0.7f;
// Downward speed (m/s) beyond which a shot ball is falling rather than rolling.
constexpr float kFallingSpeed = -1.0f;
}

SnowBall::SnowBall(SnowBallDef def) : speed(def.speed), outOfPlayRadius(def.outOfPlayRadius) { SetNeeds(NeedsFixedUpdate); }

// The dot product tells outward from inward travel, and height plays no part. With radius 30, a
// ball at x = 31 moving along +x is out (31 > 0 and 961 > 900); moving along -x it may still cross
// the field.
bool SnowBall::OutOfPlay(Vec3 position, Vec3 direction, float radius) {
    const float outward = position.x * direction.x + position.z * direction.z;
    return outward > 0 && position.x * position.x + position.z * position.z > radius * radius;
}

SnowBall::Clash SnowBall::ClashWith(float ownSize, float otherSize, bool bounceEnabled) {
    if (bounceEnabled) {
        if (otherSize / ownSize > 1.5f) return Clash::Destroyed;
        if (ownSize / otherSize > 1.5f) return Clash::Unaffected;
        return Clash::Bounce;
    }
    const float diff = ownSize - otherSize;
    if (diff > 0.2f) return Clash::Unaffected;
    // Smaller by more than 0.2, or about the same size: two such balls destroy each other.
    return Clash::Destroyed;
}

engine::Rigidbody* SnowBall::rigid() const { return rigid_.Get(); }
BallHolderController* SnowBall::owner() const { return owner_.Get(); }

// The Title subscription is made once per object, since a pooled ball is enabled again for later
// uses. Motion left from the last use is cleared, or a newly rented ball would set off by itself.
void SnowBall::OnEnable() {
    if (!isInited_) {
        isInited_ = true;
        Own(StateManager::Title.OnStart().Subscribe([this] {
            if (!gameObject().activeInHierarchy()) return;
            services_->pools.snowballPool().Return(*this);
        }));
    }
    prevPos = transform().position();
    if (!rigid_) rigid_ = GetComponent<engine::Rigidbody>();
    AccelDirection = engine::vec3::zero;
    if (engine::Rigidbody* body = rigid()) {
        body->SetVelocity(engine::vec3::zero);
        body->SetAngularVelocity(engine::vec3::zero);
    }
    transform().SetRotation(engine::IdentityQuat());
}

void SnowBall::SetSize(float size) {
    Size = size;
    transform().SetLocalScale(Vec3{size});
}

void SnowBall::Init(BallHolderController& holder, engine::GameObject& anchor, float size, Vec3 snowballAnchorOffset) {
    owner_ = holder;
    ballAnchorOffset = snowballAnchorOffset;
    HolderAnchor = anchor;
    SetSize(size);
    Move(anchor);
    prevPos = anchor.transform().position();
}

void SnowBall::Move(engine::GameObject& holder) {
    const engine::Transform& t = holder.transform();
    const Vec3 local = t.localPosition() + ballAnchorOffset;
    transform().SetPosition(t.parent() ? t.parent()->TransformPoint(local) : local);
    transform().SetRotation(t.rotation());
}

void SnowBall::UpdateSize(float distance) { SetSize(Grown(Size, SizeUpRatio, distance)); }

void SnowBall::FixedUpdate() {
    prevPos = transform().position();
    if (engine::GameObject* anchor = HolderAnchor.Get()) Move(*anchor);
    if (engine::SqrMagnitude(AccelDirection) > 0) {
        const Vec3 from = transform().position();
        const Vec3 to = from + AccelDirection * speed;
        transform().SetPosition(to);
        // Snow gathers only while the ball rolls; one that has left the field and drops towards the
        // sea keeps its size instead of swelling over the whole view on its way down.
        const engine::Rigidbody* body = rigid();
        if (!body || body->velocity().y > kFallingSpeed) UpdateSize(engine::Distance(from, to));
    }
    // Left far behind, it would only fly on until it meets the dead area seconds later, a body in
    // every physics step meanwhile.
    if (!HolderAnchor && OutOfPlay(transform().position(), AccelDirection, outOfPlayRadius)) {
        Release();
        return;
    }
    const Vec3 delta = transform().position() - prevPos;
    engine::GameObject* model = modelTransform.Get();
    const float length = engine::Magnitude(delta);
    // Up crossed with the travel direction gives the horizontal axle of a rolling ball. A move of
    // 0.28 turns size 1 by 39.2 degrees and size 2 by half that. The guards avoid dividing by
    // zero, and straight vertical motion, which has no axle, is skipped.
    if (model && length > 1e-6f && Size > 0) {
        const Vec3 axis = glm::cross(engine::vec3::up, delta / length);
        if (engine::SqrMagnitude(axis) > 1e-10f)
            model->transform().RotateAround(model->transform().position(), axis, length * 140.0f / Size);
    }
}

void SnowBall::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject& other = collision.gameObject;
    if (other.CompareTag("SnowBall")) {
        const SnowBall* otherBall = other.GetComponent<SnowBall>();
        if (!otherBall) return;
        switch (ClashWith(Size, otherBall->Size, services_->match.SnowballBounceEnabled())) {
            case Clash::Destroyed: AttackedDirectlyBySnowball(); break;
            case Clash::Unaffected: break;
            case Clash::Bounce:
                Bound(collision.relativeVelocity,
                      collision.contacts.empty() ? engine::vec3::up : collision.contacts.front().normal);
                break;
        }
        if (BallHolderController* holder = owner()) holder->HitSnowballToSnowball();
    } else if (other.CompareTag("Player")) {
        BallHolderController* victim = other.GetComponentInParent<BallHolderController>();
        if (!victim || !owner()) {
            Crash();
            return;
        }
        HitContestant(*victim);
    }
}

void SnowBall::HitContestant(BallHolderController& victim) {
    BallHolderController* holder = owner();
    if (&victim == holder) return;
    const float s = Size;
    const Vec3 n = engine::Normalized(victim.transform().position() - (transform().position() + 0.5f * transform().forward()));
    // The height comes from the horizontal parts alone, so a hit from slightly above still lifts
    // the victim. For n = (1, 0, 0) and size 1 the push is (1, 0.7, 0) * 750 * 2 = (1500, 1050,
    // 0).
    const Vec3 push = Vec3{n.x, (std::abs(n.x) + std::abs(n.z)) * 0.7f, n.z} * 750.0f * (s + 1);
    victim.OnHitBySnowBall(push, s, holder);
    // The victim's handlers may have returned this ball already (a held ball knocked away).
    if (BallHolderController* h = owner()) h->HitSnowballToEnemy();
    Crash();
}

void SnowBall::OnTriggerEnter(engine::Component& otherCollider) {
    if (otherCollider.gameObject().CompareTag("DeadArea")) Crash();
}

void SnowBall::AttackedDirectlyBySnowball() {
    if (BallHolderController* holder = owner()) holder->OnDestroyOwnsBall(*this);
    Crash();
}

// A ball with almost no AccelDirection, such as a held one, takes the lift as its heading before
// the reflection; a shot ball reflects the heading it had. For relative velocity (-3, 0, 0) the
// lift is (1, 1.3, 0). Clearing HolderAnchor stops FixedUpdate from snapping the ball back, while
// owner_ stays so that a later hit still counts for its holder.
void SnowBall::Bound(Vec3 relativeVelocity, Vec3 contactNormal) {
    Vec3 h = -relativeVelocity;
    h.y = 0;
    h = engine::Normalized(h);
    const Vec3 lift{h.x, 1.3f, h.z};
    engine::Rigidbody* body = rigid();
    if (body) body->AddForce(lift * 400.0f, engine::ForceMode::Acceleration);
    if (engine::Magnitude(AccelDirection) < 0.1f) AccelDirection = lift;
    if (body) body->useGravity = true;
    AccelDirection = glm::reflect(AccelDirection, engine::Normalized(contactNormal));
    if (BallHolderController* holder = owner()) holder->OnDestroyOwnsBall(*this);
    HolderAnchor.Reset();
    ShowCrashEffect(transform().lossyScale().x);
}

void SnowBall::ShowCrashEffect(float cameraOffset) {
    ParticleForPool::Pool& pool = services_->pools.crashEffectPool();
    const engine::Transform& first = transform().childCount() > 0 ? transform().GetChild(0) : transform();
    const engine::GameObject* camera = mainCamera.Get();
    const Vec3 towardViewer = camera ? camera->transform().forward() * cameraOffset : engine::vec3::zero;
    ParticleForPool& effect = pool.Rent();
    effect.transform().SetPosition(first.position() - towardViewer);
    effect.transform().SetLocalScale(0.3f * transform().lossyScale());
    effect.Play(kCrashEffectSeconds, &pool, nullptr);
}

void SnowBall::Crash() {
    // A ball already back in its pool has nothing left to crash (two hits in one step).
    if (!gameObject().activeInHierarchy()) return;
    ShowCrashEffect(1);
    Release();
}

// The owner link is cleared last because the holder still has to be told through it. By then the
// ball is inactive, so a Crash called from the holder's handler ends at its first check.
void SnowBall::Release() {
    services_->pools.snowballPool().Return(*this);
    if (BallHolderController* holder = owner()) holder->OnDestroyOwnsBall(*this);
    owner_.Reset();
}
