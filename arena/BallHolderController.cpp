/*
 * Runs a contestant through a match, from steering to death. Each PhysicsStep probes the ground,
 * moves the body by the shaped input and grows the held ball by the distance covered. The ball
 * goes round in a cycle: MakeBall rents one, a shot, a hit or the ball's destruction clears
 * heldBall_, and StartBallMaking schedules the next. Hits store the hitter in lastBlowPlayer_,
 * which Die reads to credit the kill. Bind has to come before a ball, a sound or an effect is
 * needed, since services() reads the pointer it sets.
 */
#include "arena/BallHolderController.h"

#include "arena/ArenaServices.h"
#include "arena/BreakablePart.h"
#include "arena/FieldGround.h"
#include "arena/GameAudioManager.h"
#include "arena/ISnowBallInput.h"
#include "arena/MatchServices.h"
#include "arena/Model.h"
#include "arena/ParticleForPool.h"
#include "arena/PlayerHead.h"
#include "arena/PoolManager.h"
#include "arena/RescueArm.h"
#include "arena/SnowBall.h"
#include "engine/core/Log.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "arena/GameRuleController.h"
#include "flow/StateManager.h"

using engine::Vec3;

namespace {
// Equals the size SetSnowBall asks for; a ball started at size 0 has to be rolled up to it first.
constexpr float kMinShootSize = 0.6f;
constexpr float kBlowEffectSeconds = 1.6f;

// Spherical interpolation of vectors: the direction turns along the arc, the length is blended.
Vec3 SlerpVector(Vec3 from, Vec3 to, float t) {
    const float fromLength = engine::Magnitude(from);
    const float toLength = engine::Magnitude(to);
    if (fromLength < 1e-6f || toLength < 1e-6f) return engine::Lerp(from, to, t);
    const Vec3 a = from / fromLength;
    const Vec3 b = to / toLength;
    // Rounding can leave the dot product of two unit vectors slightly above 1, where acos gives
    // NaN.
    const float cosine = engine::Clamp(glm::dot(a, b), -1.0f, 1.0f);
    const float angle = std::acos(cosine);
    Vec3 direction;
    // Nearly parallel vectors give a cross product too short to serve as an axis, so the target
    // direction is taken as it is.
    if (angle < 1e-4f) {
        direction = b;
    } else {
        Vec3 axis = glm::cross(a, b);
        // Opposite vectors have no unique arc; turn about the vertical axis.
        if (engine::SqrMagnitude(axis) < 1e-10f) axis = engine::vec3::up;
        // From (0, 0, 1) to (0.25, 0, 0) with t = 0.5, the direction turns 45 degrees and the
        // length applied below is 0.625.
        direction = glm::angleAxis(angle * engine::Clamp01(t), engine::Normalized(axis)) * a;
    }
    return direction * engine::Lerp(fromLength, toLength, t);
}
}  // namespace

BallHolderController::BallHolderController(ContestantDef def)
    : isPlayer(def.isPlayer),
      MoveSensitivity(def.MoveSensitivity),
      RotateSensitivity(def.RotateSensitivity),
      DefScale(def.DefScale) {
    SetNeeds(NeedsNone);
}

engine::Subject<KillReport>& BallHolderController::OnKillReport() {
    static engine::Subject<KillReport> subject;
    return subject;
}

SnowBall* BallHolderController::heldBall() const { return heldBall_.Get(); }
BreakablePart* BallHolderController::CurrentBreakablePart() const { return currentBreakablePart_.Get(); }
void BallHolderController::SetCurrentBreakablePart(BreakablePart* part) { currentBreakablePart_ = part; }
ISnowBallInput* BallHolderController::Input() const { return input_.Get(); }
void BallHolderController::SetInput(ISnowBallInput* source) { input_ = source; }
engine::Rigidbody* BallHolderController::rigid() const { return rigid_.Get(); }

void BallHolderController::Awake() {
    if (auto* head = GetComponentInChildren<PlayerHead>(true)) {
        head->player = this;
        playerHead_ = head;
    }
    rigid_ = GetComponent<engine::Rigidbody>();
    if (!input_) input_ = GetComponent<ISnowBallInput>();
    if (!snowBallHoldPos)
        if (engine::Transform* hold = transform().Find(kHoldPositionName)) snowBallHoldPos = hold->gameObject();
    // The ground check is limited to the layer FieldCollider, so a field part moved to another
    // layer no longer counts as ground.
    onGroundConditionLayerMask_ = static_cast<int>(engine::Layers::MaskOf(engine::Layers::Define("FieldCollider")));

    // Clears the flags that make EnterDeadArea ignore a contestant, and starts as standing so that
    // the first ground contact does not count as a landing.
    Own(StateManager::CountDown.OnStart().Subscribe([this] {
        isDead_ = false;
        isCrowned_ = false;
        isStanding_ = true;
        killCount_ = 0;
    }));
    Own(OnKillPlayer.Subscribe([this](int victimKillCount) { GrowByKill(victimKillCount); }));
    Own(StateManager::Back.OnStart().Subscribe([this] {
        if (SnowBall* ball = heldBall(); ball && ball->gameObject().activeInHierarchy()) {
            services().pools.snowballPool().Return(*ball);
            heldBall_.Reset();
        }
        if (!isDead_) snowballMakingReserve_.Stop();
    }));
}

float BallHolderController::SpeedFactor() const {
    const SnowBall* ball = heldBall();
    return ball ? 1.0f + 0.2f / (ball->Size + 0.2f) : 2.0f;
}

// Squaring softens small inputs and keeps their sign: 0.5 becomes 0.25 and -0.5 becomes -0.25.
Vec3 BallHolderController::ShapeInput(Vec3 d) { return {d.x * std::abs(d.x), d.y * std::abs(d.y), d.z}; }

void BallHolderController::PhysicsStep() {
    const Vec3 position = transform().position();
    const auto hit = FieldGround::Probe(position + Vec3{0, 0.1f, 0}, 0.2f, static_cast<engine::LayerMask>(onGroundConditionLayerMask_));
    if (hit) {
        currentBreakablePart_ = hit->part;
        // isStanding_ still holds the previous step's result here, so a landing is reported once
        // per fall; it must be updated after this check.
        if (!isStanding_) {
            OnLanding.OnNext();
            if (!heldBall()) StartBallMaking(0, 0.5f);
        }
    }
    isStanding_ = hit.has_value();

    // During a rescue the tweens own the position, and steering would fight them.
    if (!isRescued_) Move();

    // Catches a fall that met no dead area trigger; the flags keep later steps from entering it
    // again.
    if (!isDead_ && !isRescued_ && transform().localPosition().y < -10) EnterDeadArea();
}

void BallHolderController::Move() {
    const float speedFactor = SpeedFactor();
    const ISnowBallInput* source = Input();
    const Vec3 v = ShapeInput(source ? source->Direction() : engine::vec3::zero);
    if (engine::SqrMagnitude(v) == 0) return;

    // The forward vector has length 1, so a weak input also shortens the heading, and with it the
    // step: RotateSensitivity 1 gives the full shaped input, 0 goes straight ahead at length 1.
    const Vec3 heading = SlerpVector(transform().forward(), v, RotateSensitivity);
    const engine::Quat facing = engine::LookRotation(heading, engine::vec3::up);
    // No time factor enters, so MoveSensitivity acts as a distance per physics step; at scale 2
    // the step is 1.2 times as long.
    const Vec3 step = heading * speedFactor * MoveSensitivity * (1 + 0.2f * (Scale() - 1));
    // The pose is set on the transform, which the physics world takes in at its next step; the
    // body keeps the velocity that pushes gave it.
    transform().SetRotation(facing);
    transform().SetPosition(transform().position() + step);
    // The ball grows by distance, not by time, so standing still adds nothing; at scale 2 the
    // distance counts 1.5 times.
    if (SnowBall* ball = heldBall()) ball->UpdateSize(engine::Magnitude(step) * (1 + 0.5f * (Scale() - 1)));
}

bool BallHolderController::CanShoot() const {
    const SnowBall* ball = heldBall();
    return ball && ball->Size >= kMinShootSize;
}

void BallHolderController::Shoot(bool playSound) {
    if (!CanShoot()) return;
    if (playSound) services().audio.playShootAudio();
    ReleaseBall();
    StartBallMaking(0, 0.5f);
}

void BallHolderController::ReleaseBall() {
    SnowBall* ball = heldBall();
    if (StateManager::current == &StateManager::CountDown || !ball) return;
    ball->AccelDirection = engine::Normalized(transform().forward());
    if (auto* body = ball->rigid()) body->useGravity = true;
    ball->SizeUpRatio = 0.3f;
    ball->HolderAnchor.Reset();
    heldBall_.Reset();
}

void BallHolderController::SetSnowBall() { StartBallMaking(0.6f, 0.5f); }

void BallHolderController::StartBallMaking(float size, float delaySeconds) {
    snowballMakingReserve_ = engine::Sequences::Start(*this, MakeBall(size, delaySeconds));
}

engine::Sequence BallHolderController::MakeBall(float size, float delaySeconds) {
    co_await engine::wait::seconds(delaySeconds);
    co_await engine::wait::until([this] { return isStanding_; });
    // Read after the waits, since a menu may have opened or another sequence may have supplied a
    // ball meanwhile; leaving here rents nothing.
    const StateManager::State* now = StateManager::current;
    if (heldBall() || now == &StateManager::Title || now == &StateManager::SkinUI || now == &StateManager::SettingUI)
        co_return;
    engine::GameObject* anchor = snowBallHoldPos.Get();
    if (!anchor) co_return;
    SnowBall& ball = services().pools.snowballPool().Rent();
    heldBall_ = ball;
    const Model* skin = model.Get();
    ball.Init(*this, *anchor, size, skin ? skin->ballAnchorOffset : engine::vec3::zero);
    ball.SizeUpRatio = 0.2f;
    services().rules.AddSnowBall(ball);
}

void BallHolderController::initAttitude() {
    transform().SetPosition(engine::vec3::zero);
    transform().SetRotation(engine::AngleAxis(135, engine::vec3::up));
    transform().SetLocalScale(Vec3{DefScale});
}

// A ball already shot is just reported to the rules; a held one is also replaced after 0.5 s.
void BallHolderController::OnDestroyOwnsBall(SnowBall& ball) {
    services().rules.DestroySnowBall(ball);
    if (heldBall() == &ball) {
        heldBall_.Reset();
        StartBallMaking(0, 0.5f);
    }
}

void BallHolderController::Hit(Vec3 push) {
    if (auto* body = rigid()) body->AddForce(push, engine::ForceMode::Acceleration);
}

void BallHolderController::ShowBlowEffect() {
    ParticleForPool::Pool& pool = services().pools.blowEffectPool();
    ParticleForPool& effect = pool.Rent();
    effect.transform().SetPosition(transform().position());
    effect.Play(kBlowEffectSeconds, &pool, &gameObject());
}

void BallHolderController::OnHitByPlayer(Vec3 push, BallHolderController& blowPlayer) {
    Hit(push);
    ShowBlowEffect();
    lastBlowPlayer_ = blowPlayer;
    OnHitByPlayerAction.OnNext();
}

void BallHolderController::OnHitBySnowBall(Vec3 push, float snowballSize, BallHolderController* blowPlayer) {
    // Too small a ball has no effect and credits no one: at scale 2 it must have size 0.8 or more.
    if (snowballSize < 0.4f * Scale()) return;
    Hit(push);
    OnJumping.OnNext(push);
    ShowBlowEffect();
    if (SnowBall* ball = heldBall()) {
        // Cleared before Crash so that a call of OnDestroyOwnsBall for this ball finds it no
        // longer held and does not start the shorter 0.5 s wait.
        heldBall_.Reset();
        ball->Crash();
        StartBallMaking(0, 1.5f);
    }
    lastBlowPlayer_ = blowPlayer;
    OnHitBySnowballAction.OnNext();
}

void BallHolderController::OnTriggerEnter(engine::Component& otherCollider) {
    engine::GameObject& other = otherCollider.gameObject();
    if (other.CompareTag("DeadArea")) {
        EnterDeadArea();
    } else if (other.CompareTag("Player")) {
        Hit((transform().position() - other.transform().position()) * 100.0f);
    }
}

void BallHolderController::EnterDeadArea() {
    // A falling contestant meets the dead area with each of its triggers, in the same physics step:
    // only the first entry of a fall counts, and a rescue under way is never turned into a death.
    if (isDead_ || isCrowned_ || isRescued_) return;
    engine::Log::Info({"enter dead area name:", gameObject().name});
    if (LifeCount > 0)
        Rescue();
    else
        Die();
}

void BallHolderController::Crown() {
    isCrowned_ = true;
    if (auto* body = rigid()) {
        body->SetVelocity(engine::vec3::zero);
        body->isKinematic = true;
    }
}

void BallHolderController::Rescue() {
    if (freeRevivalItem) {
        MatchServices& match = services().match;
        match.ShowMessage(match.Translate("新手礼物:免费救援一次!"));
    }
    LifeCount -= 1;
    // Switches off Move and the dead area checks until the lift is complete.
    isRescued_ = true;
    if (auto* body = rigid()) {
        body->isKinematic = true;
        body->SetVelocity(engine::vec3::zero);
    }
    engine::Transform& t = transform();
    engine::tween::MoveAxis(t, 0, 0, 2).SetDelay(0.3f).SetEase(engine::Ease::InOutQuint);
    engine::tween::MoveAxis(t, 2, 0, 2).SetDelay(0.3f).SetEase(engine::Ease::InOutQuint);
    // The lift ends after 0.3 + 2 = 2.3 s with x and z at 0 and y at 4, where physics takes over
    // again. The weak reference covers a contestant destroyed on the way.
    engine::tween::MoveAxis(t, 1, 4, 2).SetDelay(0.3f).SetEase(engine::Ease::OutQuad).OnComplete([self = engine::WeakRef<BallHolderController>(this)] {
        BallHolderController* c = self.Get();
        if (!c) return;
        if (auto* body = c->rigid()) body->isKinematic = false;
        c->isRescued_ = false;
        if (RescueArm* arm = c->RescueObject.Get()) arm->Bye();
    });
    if (RescueArm* arm = RescueObject.Get()) arm->Rescue();
}

void BallHolderController::Die() {
    if (BallHolderController* killer = lastBlowPlayer()) {
        // The killer's own subscription from Awake raises its count first, so the report below
        // already includes this kill.
        killer->OnKillPlayer.OnNext(killCount_);
        // The killer's own handlers may have ended it; report only what still stands.
        if (BallHolderController* k = lastBlowPlayer())
            OnKillReport().OnNext(KillReport{k->PlayerName, PlayerName, k->isPlayer, k->killCount()});
    }
    isDead_ = true;
    OnDead.OnNext();
}

void BallHolderController::GrowByKill(int victimKillCount) {
    killCount_ += 1;
    // A victim with 2 kills adds (2 + 1) * 0.45 = 1.35 to the current scale; one without kills
    // adds 0.45.
    const float target = (victimKillCount + 1) * 0.45f + Scale();
    engine::tween::Scale(transform(), target, 0.3f)
        .SetEase(engine::Ease::OutBack)
        .OnComplete([self = engine::WeakRef<BallHolderController>(this)] {
            if (BallHolderController* c = self.Get()) c->transform().Translate(Vec3{0, 0.01f, 0}, engine::Space::World);
        });
}

void BallHolderController::OnDestroy() {
    // Whoever still listens (a camera following this contestant) hears no more, as from a deleted one.
    OnDead.Clear();
    OnJumping.Clear();
    OnLanding.Clear();
    OnKillPlayer.Clear();
    OnHitSnowballToSnowball.Clear();
    OnHitSnowballToPlayer.Clear();
    OnHitByPlayerAction.Clear();
    OnHitBySnowballAction.Clear();
}

// Values taken from the definition, such as isPlayer and DefScale, stay as they are; match state
// goes back to the defaults of a new object.
void BallHolderController::ResetForReuse() {
    PlayerName.clear();
    Rank = 0;
    LifeCount = 0;
    freeRevivalItem = false;
    isDead_ = false;
    isCrowned_ = false;
    killCount_ = 0;
    isStanding_ = true;
    isRescued_ = false;
    // What it knew of the world outside its own parts; references to those parts ended with the shelving.
    model.Reset();
    heldBall_.Reset();
    lastBlowPlayer_.Reset();
    currentBreakablePart_.Reset();
    snowballMakingReserve_ = {};
    transform().SetLocalPosition(engine::vec3::zero);
    transform().SetLocalRotation(engine::Quat{1, 0, 0, 0});
    transform().SetLocalScale(Vec3{1});
    if (ISnowBallInput* source = GetComponent<ISnowBallInput>()) source->SetDirection(engine::vec3::zero);
    if (engine::Rigidbody* body = GetComponent<engine::Rigidbody>()) {
        body->ClearMotion();
        // A rescue or a crowning may have left the body kinematic.
        body->isKinematic = false;
        body->useGravity = true;
    }
}
