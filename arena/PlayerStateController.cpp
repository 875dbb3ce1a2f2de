/*
 * Drives the player's contestant through subscriptions made once, in Awake, to the match states
 * and to the contestant's own events. Matching gives it a rank and a name, CountDown frees its
 * body and hands it a ball, Game steps it, and Back resets and freezes it. The state handlers look
 * their target up again through a weak reference, so a destroyed one is passed over. Bind must
 * come before Matching starts, as the handlers use the managers.
 */
#include "arena/PlayerStateController.h"

#include <optional>
#include <string>

#include "arena/ArenaServices.h"
#include "arena/BallHolderController.h"
#include "arena/MatchServices.h"
#include "arena/Model.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "arena/GameRuleController.h"
#include "flow/StateManager.h"

namespace {
void SetKinematic(BallHolderController& c, bool kinematic) {
    if (engine::Rigidbody* body = c.rigid()) body->isKinematic = kinematic;
}

// The translation of "玩家 {0}" filled with `number`.
std::string DefaultPlayerName(const MatchServices& match, int number) {
    std::string name = match.Translate("玩家 {0}");
    const std::size_t slot = name.find("{0}");
    // The slot is three characters long: number 42 turns "玩家 {0}" into "玩家 42". A translation
    // without the slot is returned unchanged, without the number.
    if (slot != std::string::npos) name.replace(slot, 3, std::to_string(number));
    return name;
}
}  // namespace

// The bounds are exclusive: a push of exactly 3000 is medium and one of exactly 1500 is light.
PlayerStateController::Vibration PlayerStateController::VibrationForPush(engine::Vec3 push) {
    const float strength = engine::Magnitude(push);
    if (strength > 3000) return Vibration::ImpactHeavy;
    if (strength > 1500) return Vibration::ImpactMedium;
    return Vibration::ImpactLight;
}

void PlayerStateController::Awake() {
    BallHolderController* c = GetComponent<BallHolderController>();
    if (!c) return;
    player = c;
    // A kinematic body ignores forces and gravity, so the contestant stays put until CountDown
    // releases it.
    SetKinematic(*c, true);

    using S = StateManager;
    Own(S::Matching.OnStart().Subscribe([this] {
        BallHolderController* p = player.Get();
        if (!p) return;
        const MatchServices& match = services_->match;
        // While the rank is unknown, the contestant keeps the one it has.
        if (const std::optional<int> rank = match.PlayerRank()) p->Rank = *rank;
        // Only an empty name is filled, so a name once given stays for later matches.
        if (p->PlayerName.empty()) p->PlayerName = DefaultPlayerName(match, engine::Random::Range(1, 1000));
    }));
    Own(S::CountDown.OnStart().Subscribe([this] {
        BallHolderController* p = player.Get();
        if (!p) return;
        p->transform().SetParent(&services_->rules.transform());
        SetKinematic(*p, false);
        p->initAttitude();
        p->SetSnowBall();
    }));
    Own(S::Game.OnStart().Subscribe([this] {
        if (Model* m = skinModel.Get()) {
            // The order matters: casting off first leaves the earlier tracks behind and attaches
            // hidden trails, which the next call then shows. Reversed, the new trails would stay
            // hidden until a landing.
            m->CastOffTrail(engine::vec3::zero);
            m->ReactiveTrail();
        }
    }));
    // The winner keeps its win: it can no longer fall while the field breaks on in Success and Result.
    Own(S::Success.OnStart().Subscribe([this] {
        if (BallHolderController* p = player.Get(); p && !p->isDead()) p->Crown();
    }));
    Own(S::Game.OnFixedUpdate().Subscribe([this] {
        if (BallHolderController* p = player.Get()) p->PhysicsStep();
    }));
    Own(S::Result.OnEnd().Subscribe([this] {
        if (BallHolderController* p = player.Get()) p->LifeCount = 0;
    }));
    Own(S::Back.OnEnd().Subscribe([this] {
        BallHolderController* p = player.Get();
        if (!p) return;
        p->initAttitude();
        SetKinematic(*p, true);
    }));

    Own(c->OnJumping.Subscribe([this](engine::Vec3 push) { OnVibrate.OnNext(VibrationForPush(push)); }));
    Own(c->OnHitSnowballToPlayer.Subscribe([this] { OnVibrate.OnNext(Vibration::ImpactHeavy); }));
    Own(c->OnHitSnowballToSnowball.Subscribe([this] { OnVibrate.OnNext(Vibration::ImpactLight); }));
    Own(c->OnDead.Subscribe([this] { OnVibrate.OnNext(Vibration::NotificationFailure); }));
}

void PlayerStateController::ChangeSkin(Model& newModel) {
    // Wearing the same figure again must not destroy it; it is merely registered anew.
    if (Model* old = skinModel.Get(); old && old != &newModel) scene().Destroy(old->gameObject());
    skinModel = newModel;
    if (BallHolderController* p = player.Get()) newModel.RegisterController(*p);
}
