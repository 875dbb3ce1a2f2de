// Position, rotation and scale of a game object relative to its parent, and the parent-child tree.
// World values are computed from the chain of parents when first read after a change, and kept
// until this transform or an ancestor changes again. Main thread only.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject& owner) : gameObject_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return gameObject_; }

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat q);
    void SetLocalScale(Vec3 s);
    Vec3 localEulerAngles() const { return EulerAngles(localRotation_); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Euler(degrees)); }

    Vec3 position() const;
    void SetPosition(Vec3 world);
    Quat rotation() const;
    void SetRotation(Quat world);
    Vec3 eulerAngles() const { return EulerAngles(rotation()); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Euler(degrees)); }
    // Scale in world space, ignoring skew.
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * vec3::forward; }
    Vec3 right() const { return rotation() * vec3::right; }
    Vec3 up() const { return rotation() * vec3::up; }
    void SetForward(Vec3 direction) { SetRotation(LookRotation(direction)); }

    void LookAt(Vec3 worldTarget, Vec3 worldUp = vec3::up);
    void Rotate(Vec3 eulerDegrees, Space relativeTo = Space::Self);
    void RotateAround(Vec3 point, Vec3 axis, float degrees);
    void Translate(Vec3 offset, Space relativeTo = Space::Self);

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }

    Transform* parent() const { return parent_; }
    // Re-parents; with `worldPositionStays` the world pose is kept, else the local one.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    std::size_t childCount() const { return children_.size(); }
    Transform& GetChild(std::size_t i) const { return *children_[i]; }
    const std::vector<Transform*>& children() const { return children_; }
    Transform& root();
    bool IsChildOf(const Transform& ancestor) const;
    // Direct child with this name, or nullptr.
    Transform* Find(std::string_view name) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(parentChildrenSize()) - 1); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }

    // Increases on every change to this transform or any ancestor's re-parenting of it; lets
    // mirrors of the scene (physics, rendering) see that a pose was set from outside.
    std::uint64_t changeCount() const { return changeCount_; }

private:
    std::size_t parentChildrenSize() const;
    void Touch();
    // Marks the cached world pose stale here and below; a stale transform's subtree is stale already.
    void MarkWorldStale();
    // The world matrix, and apart from it the world rotation and scale, which many readers want
    // without the matrix; each is brought up to date only when read.
    void UpdateWorld() const;
    void UpdateRotationAndScale() const;

    GameObject& gameObject_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::uint64_t changeCount_ = 0;
    mutable bool worldStale_ = true;
    mutable Mat4 world_{1.0f};
    mutable bool inverseStale_ = true;
    mutable Mat4 inverse_{1.0f};
    mutable bool rotationStale_ = true;
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable Vec3 worldScale_{1, 1, 1};
};

}  // namespace engine
