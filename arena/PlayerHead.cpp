/*
 * Resolves whatever the head touches to its contestant, ignores the head's own owner, computes the
 * push once, and gives it to the victim and its exact opposite to the attacker.
 */
#include "arena/PlayerHead.h"

#include "arena/BallHolderController.h"
#include "engine/scene/GameObject.h"

engine::Vec3 PlayerHead::PushOf(const BallHolderController& attacker, const BallHolderController& victim) {
    const engine::Transform& a = attacker.transform();
    // Aims from a point 0.5 ahead of the attacker; the strength grows with kills, 550 with none
    // and 1650 with two.
    const engine::Vec3 dir = engine::Normalized(victim.transform().position() - (a.position() + 0.5f * a.forward()));
    return dir * 50.0f * static_cast<float>(attacker.killCount() + 1) * 11.0f;
}

void PlayerHead::OnTriggerEnter(engine::Component& otherCollider) {
    BallHolderController* attacker = player.Get();
    if (!attacker) return;
    engine::GameObject& other = otherCollider.gameObject();
    BallHolderController* victim = nullptr;
    if (other.CompareTag("Player")) {
        victim = other.GetComponentInParent<BallHolderController>();
    } else if (other.CompareTag("PlayerHead")) {
        if (auto* head = other.GetComponent<PlayerHead>()) victim = head->player.Get();
    }
    if (!victim || victim == attacker) return;
    const engine::Vec3 push = PushOf(*attacker, *victim);
    victim->OnHitByPlayer(push, *attacker);
    attacker->Hit(-push);
}
