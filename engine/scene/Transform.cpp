/*
 * Keeps a local pose per node and derives world values from it on demand. Pose setters end in
 * Touch, which marks the caches of the node and its descendants stale; getters then rebuild only
 * what they need, bringing the parents up to date first. World setters convert into the parent's
 * space and go through the local ones, so the local pose stays the single source.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace engine {

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Touch();
}

void Transform::SetLocalRotation(Quat q) {
    localRotation_ = glm::normalize(q);
    Touch();
}

void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    Touch();
}

void Transform::Touch() {
    ++changeCount_;
    MarkWorldStale();
}

void Transform::MarkWorldStale() {
    // Stopping here is valid because a child refreshes its parent before itself, so below a fully
    // stale node everything is stale. Both flags are needed: with only one stale, a child may
    // still hold the other cache fresh.
    if (worldStale_ && rotationStale_) return;
    worldStale_ = rotationStale_ = true;
    for (Transform* child : children_) child->MarkWorldStale();
}

void Transform::UpdateWorld() const {
    if (!worldStale_) return;
    const Mat4 local = TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        parent_->UpdateWorld();
        world_ = parent_->world_ * local;
    } else {
        world_ = local;
    }
    worldStale_ = false;
    inverseStale_ = true;
}

void Transform::UpdateRotationAndScale() const {
    if (!rotationStale_) return;
    if (parent_) {
        parent_->UpdateRotationAndScale();
        // Combined apart from the matrix, so scale is approximate: under a parent scaled (2,1,1),
        // an unscaled child turned 90 degrees about z reports (2,1,1) although its own y axis is
        // the one stretched.
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        worldScale_ = parent_->worldScale_ * localScale_;
    } else {
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    rotationStale_ = false;
}

Mat4 Transform::localToWorldMatrix() const {
    UpdateWorld();
    return world_;
}

Mat4 Transform::worldToLocalMatrix() const {
    UpdateWorld();
    if (inverseStale_) {
        inverse_ = glm::inverse(world_);
        inverseStale_ = false;
    }
    return inverse_;
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    parent_->UpdateWorld();
    return Vec3(parent_->world_ * Vec4(localPosition_, 1.0f));
}

void Transform::SetPosition(Vec3 world) {
    SetLocalPosition(parent_ ? Vec3(parent_->worldToLocalMatrix() * Vec4(world, 1.0f)) : world);
}

Quat Transform::rotation() const {
    UpdateRotationAndScale();
    return worldRotation_;
}

void Transform::SetRotation(Quat world) {
    // World is parent times local, so the parent is divided out on the left: parent 30 and world
    // 90 degrees about y give local 60.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

Vec3 Transform::lossyScale() const {
    UpdateRotationAndScale();
    return worldScale_;
}

void Transform::LookAt(Vec3 worldTarget, Vec3 worldUp) {
    Vec3 d = worldTarget - position();
    if (glm::length2(d) > 1e-12f) SetRotation(LookRotation(d, worldUp));
}

void Transform::Rotate(Vec3 eulerDegrees, Space relativeTo) {
    Quat r = Euler(eulerDegrees);
    // Right-multiplying turns about the node's own axes, left-multiplying about the world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * rotation());
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat r = AngleAxis(degrees, axis);
    SetPosition(point + r * (position() - point));
    SetRotation(r * rotation());
}

void Transform::Translate(Vec3 offset, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(offset) : offset));
}

Vec3 Transform::TransformPoint(Vec3 local) const { return Vec3(localToWorldMatrix() * Vec4(local, 1.0f)); }

Vec3 Transform::InverseTransformPoint(Vec3 world) const { return Vec3(worldToLocalMatrix() * Vec4(world, 1.0f)); }

namespace {
std::uint64_t reparents = 0;
}  // namespace

std::uint64_t ReparentCount() { return reparents; }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
    ++reparents;
    // Read before the links change, while they still describe the old place.
    Vec3 p = position();
    Quat r = rotation();
    Vec3 s = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(p);
        SetRotation(r);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1.0f);
        // World scale 6 under a parent scaled 2 becomes local 3; where the parent's axis is zero,
        // the world value is kept rather than divided by zero.
        SetLocalScale(Vec3(ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y, ps.z != 0 ? s.z / ps.z : s.z));
    }
    // Needed when the local pose was kept: no setter ran, yet the world pose may have changed. It
    // precedes OnParentChanged so hooks read fresh values.
    Touch();
    gameObject_.OnParentChanged();
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* c : children_)
        if (c->gameObject().name == name) return c;
    return nullptr;
}

std::size_t Transform::parentChildrenSize() const { return parent_ ? parent_->children_.size() : 1; }

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& v = parent_->children_;
    std::erase(v, this);
    // Clamped after the erase: with four children v now holds three, so index 9 becomes 3, the
    // last place.
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
}

}  // namespace engine
