/*
 * Answers which part breaks after this one, null when no field is set, and where its centre lies,
 * using the part's own position without a "center" child.
 */
#include "arena/BreakablePart.h"

#include "arena/Field.h"

void BreakablePart::Awake() {
    if (engine::Transform* c = transform().Find("center")) center = c->gameObject();
}

BreakablePart* BreakablePart::GetNext() const {
    Field* owner = field.Get();
    if (!owner) return nullptr;
    if (BreakablePart* next = owner->GetPartByIndex(index + 1)) return next;
    return owner->MainPart();
}

engine::Vec3 BreakablePart::GetCenterPosition() const {
    const engine::GameObject* c = center.Get();
    return c ? c->transform().position() : transform().position();
}
