/*
 * Finds the body a collider belongs to, and tells the current physics world when its tree needs
 * rebuilding.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine {

Collider::Collider(Kind kind) : kind_(kind) { SetNeeds(NeedsNone); }

Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent()) {
        Rigidbody* body = t->gameObject().GetComponent<Rigidbody>();
        // A disabled body is passed over, so an enabled one further up can still claim the
        // collider.
        if (body && body->isActiveAndEnabled()) return body;
    }
    return nullptr;
}

void Collider::OnEnable() { ShapeChanged(); }

void Collider::OnDisable() { ShapeChanged(); }

void Collider::ShapeChanged() {
    if (PhysicsWorld::HasCurrent()) PhysicsWorld::Current().TreeChanged(*this);
}

}  // namespace engine
