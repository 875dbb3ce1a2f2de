// Behaviour attached to a game object. The scene calls the hooks in the order written in
// engine/README.md. Subscriptions and sequences handed to Own() end when the component is deleted.
#pragma once

#include <cstdint>
#include <span>

#include "engine/core/Math.h"
#include "engine/rx/Subscription.h"
#include "engine/scene/Object.h"

namespace engine {

class GameObject;
class Scene;
class Transform;
class Component;

struct ContactPoint {
    Vec3 point;
    Vec3 normal;  // pointing from the other collider towards this one
};

// What a component learns of a collision that began this physics step.
struct Collision {
    GameObject& gameObject;  // the other object (its collider's object)
    Component& collider;     // the other collider
    Vec3 relativeVelocity;   // other body's velocity minus this body's, at the step
    std::span<const ContactPoint> contacts;
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return isOn_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Keeps a subscription (or sequence, or timer) alive exactly as long as this component.
    void Own(Subscription s) { owned_.Add(std::move(s)); }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Component& /*otherCollider*/) {}
    virtual void OnTriggerExit(Component& /*otherCollider*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

    // Which hooks the scene needs to call every frame; overriding classes say so in their
    // constructor, so the per-frame walk skips the rest.
    enum Needs : unsigned { NeedsNone = 0, NeedsUpdate = 1, NeedsFixedUpdate = 2, NeedsLateUpdate = 4, NeedsAll = 7 };

protected:
    void SetNeeds(unsigned needs);

private:
    friend class GameObject;
    friend class Scene;
    GameObject* gameObject_ = nullptr;
    SubscriptionBag owned_;
    unsigned needs_ = NeedsAll;
    bool enabled_ = true;
    bool isOn_ = false;  // OnEnable has run without a matching OnDisable
    bool awoken_ = false;
    bool started_ = false;
    bool flushed_ = false;  // destroy hooks have run; deleted in this flush
    unsigned char listed_ = 0;    // the scene's walk lists holding it (Scene::Listing)
    std::uint64_t order_ = 0;     // attach order: the order of every walk
    std::uint64_t startTicket_ = 0;  // when it first waited for Start (0: never)
};

}  // namespace engine
