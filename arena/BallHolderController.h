// One contestant of a match, the player's or an opponent's: a physics body that steers by its input
// source, pushes and grows a held snowball, shoots it, takes hits, and falls into the dead area
// (rescued while it has extra lives, else dead and the last hitter credited). Only PhysicsStep moves
// it; the match rules step opponents, the player's state controller the player. Main thread only.
#pragma once

#include <string>

#include "arena/KillReport.h"
#include "engine/core/Math.h"
#include "engine/rx/Subject.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Rigidbody;
}
class SnowBall;
class Model;
class PlayerHead;
class RescueArm;
class BreakablePart;
class ISnowBallInput;
struct ArenaServices;

// Per-scene values of one contestant; content fills them, MakeContestant (arena/ArenaFactory.h)
// builds the body around them.
struct ContestantDef {
    bool isPlayer = false;
    float MoveSensitivity = 1;    // speed factor
    float RotateSensitivity = 1;  // turning blend in [0, 1]
    float DefScale = 1;           // scale at the start of a match
};

class BallHolderController : public engine::Component {
public:
    explicit BallHolderController(ContestantDef def = {});

    // The match's managers; bound by whoever builds the contestant, before it starts.
    void Bind(const ArenaServices& services) { services_ = &services; }

    std::string PlayerName;
    int Rank = 0;
    int LifeCount = 0;
    bool freeRevivalItem = false;
    bool isPlayer = false;
    float MoveSensitivity = 1;
    float RotateSensitivity = 1;
    float DefScale = 1;

    // Configured per scene (MakeContestant sets them).
    engine::WeakRef<engine::GameObject> snowBallHoldPos;
    engine::WeakRef<RescueArm> RescueObject;
    engine::WeakRef<Model> model;

    engine::Subject<> OnDead;
    engine::Subject<engine::Vec3> OnJumping;  // the push received from a counting snowball
    engine::Subject<> OnLanding;
    engine::Subject<int> OnKillPlayer;  // the victim's kill count
    engine::Subject<> OnHitSnowballToSnowball;
    engine::Subject<> OnHitSnowballToPlayer;
    engine::Subject<> OnHitByPlayerAction;
    engine::Subject<> OnHitBySnowballAction;

    // Every knock-out with a credited killer, for the in-game display; shared by all contestants.
    static engine::Subject<KillReport>& OnKillReport();

    bool isDead() const { return isDead_; }
    int killCount() const { return killCount_; }
    SnowBall* heldBall() const;
    BallHolderController* lastBlowPlayer() const { return lastBlowPlayer_.Get(); }
    bool isStanding() const { return isStanding_; }
    bool isRescued() const { return isRescued_; }
    // The match is won: the winner is held where it stands (nothing can push it or drop it into
    // the sea) until the next countdown, however the field breaks meanwhile.
    void Crown();
    bool isCrowned() const { return isCrowned_; }
    BreakablePart* CurrentBreakablePart() const;
    void SetCurrentBreakablePart(BreakablePart* part);
    ISnowBallInput* Input() const;
    void SetInput(ISnowBallInput* source);
    engine::Rigidbody* rigid() const;

    // One physics step: ground check, movement, fall check.
    void PhysicsStep();
    void Shoot(bool playSound);
    bool CanShoot() const;
    // The first ball of a match: size 0.6 after 0.5 s.
    void SetSnowBall();
    // Position (0, 0, 0), 135° about the vertical axis, scale DefScale.
    void initAttitude();
    void OnDestroyOwnsBall(SnowBall& ball);
    void OnHitByPlayer(engine::Vec3 push, BallHolderController& blowPlayer);
    // A push applied as an acceleration for one physics step.
    void Hit(engine::Vec3 push);
    void OnHitBySnowBall(engine::Vec3 push, float snowballSize, BallHolderController* blowPlayer);
    void HitSnowballToEnemy() { OnHitSnowballToPlayer.OnNext(); }
    void HitSnowballToSnowball() { OnHitSnowballToSnowball.OnNext(); }
    // A rescue while extra lives remain, else death; nothing once dead or crowned.
    void EnterDeadArea();
    // A contestant kept from an earlier match (engine::Scene::Shelve) back in the state it was
    // built in: settings of a match, pose and body motion. Awake, run again on its next
    // activation, takes its parts and subscriptions anew.
    void ResetForReuse();

    // The child its held ball rides on.
    static constexpr const char* kHoldPositionName = "SnowBallHoldPos";

    // The speed factor of the held ball: 2 without one, else 1 + 0.2 / (size + 0.2).
    float SpeedFactor() const;
    // (x·|x|, y·|y|, z): the shaped steering input.
    static engine::Vec3 ShapeInput(engine::Vec3 direction);

    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Component& otherCollider) override;

private:
    void StartBallMaking(float size, float delaySeconds);
    engine::Sequence MakeBall(float size, float delaySeconds);
    void ReleaseBall();
    void Move();
    void Rescue();
    void Die();
    void GrowByKill(int victimKillCount);
    void ShowBlowEffect();
    float Scale() const { return transform().localScale().x; }

    const ArenaServices& services() const { return *services_; }

    const ArenaServices* services_ = nullptr;
    bool isDead_ = false;
    bool isCrowned_ = false;
    int killCount_ = 0;
    bool isStanding_ = true;
    bool isRescued_ = false;
    int onGroundConditionLayerMask_ = 0;
    engine::WeakRef<SnowBall> heldBall_;
    engine::WeakRef<BallHolderController> lastBlowPlayer_;
    engine::WeakRef<PlayerHead> playerHead_;
    engine::WeakRef<BreakablePart> currentBreakablePart_;
    engine::WeakRef<ISnowBallInput> input_;
    engine::WeakRef<engine::Rigidbody> rigid_;
    engine::SequenceHandle snowballMakingReserve_;
};
