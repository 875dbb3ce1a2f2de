/*
 * Turns Bullet's manifolds into a sorted list of touching collider pairs and calls components for
 * what changed since the last list. Gather moves the old list to previous_ and rebuilds current_
 * and contacts_; Dispatch then walks both lists side by side, as a merge does. Call each once per
 * step, Gather first: a second Dispatch would repeat the same callbacks, and a second Gather would
 * lose changes not yet dispatched.
 */
#include "engine/physics/detail/ContactTracker.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>

#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/Entry.h"
#include "engine/scene/GameObject.h"

namespace engine::detail {

namespace {
// Doubles like push_back would, so a count that wobbles around a peak stops reallocating.
template <class T>
void ReserveAhead(std::vector<T>& v, std::size_t n) {
    if (v.capacity() < n) v.reserve(std::max(n, v.capacity() * 2));
}

bool Less(ObjectId x, ObjectId y) { return x.CreatedBefore(y); }

// The component under `id` unless it, or its object, is gone or being destroyed.
Component* Live(ObjectId id) {
    // The cast is unchecked, so `id` must name a component, not a game object.
    auto* c = static_cast<Component*>(Object::Find(id));
    return c && !c->destroying() && !c->gameObject().destroying() ? c : nullptr;
}

// Calls `call(component, other)` on each active, enabled component of the side's objects while
// both colliders stay alive; a callback may destroy either of them.
template <class Side, class F>
void Notify(const Side& self, const Side& other, F&& call) {
    for (ObjectId objectId : {self.object, self.bodyObject}) {
        // Generation 0 marks an empty id: the side has no separate body object to notify.
        if (objectId.generation == 0) continue;
        auto* object = static_cast<GameObject*>(Object::Find(objectId));
        if (!object) continue;
        // Index loop: a callback may add components.
        const auto& components = object->components();
        for (std::size_t i = 0; i < components.size(); ++i) {
            // Looked up again for each listener, because the callback just made may have destroyed
            // a collider; the rest of the side is then skipped.
            Component* mine = Live(self.collider);
            Component* theirs = Live(other.collider);
            if (!mine || !theirs) return;
            Component& listener = *components[i];
            if (listener.isActiveAndEnabled() && !listener.destroying()) call(listener, *theirs);
        }
    }
}
}  // namespace

// Uses the same two ids as Same, so after sorting equal pairs are neighbours, as std::unique and
// the merge in Dispatch need.
bool ContactTracker::Before(const Pair& x, const Pair& y) {
    if (!(x.a.collider == y.a.collider)) return Less(x.a.collider, y.a.collider);
    return Less(x.b.collider, y.b.collider);
}

bool ContactTracker::Same(const Pair& x, const Pair& y) { return x.a.collider == y.a.collider && x.b.collider == y.b.collider; }

void ContactTracker::Gather(btDispatcher& dispatcher, float touchDistance) {
    // The pairs moved to previous_ keep firstContact values that no longer fit contacts_, which is
    // cleared below. Only Enter reads them, and it is given current pairs alone.
    previous_.swap(current_);
    current_.clear();
    contacts_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    // Growing ahead of the touching pairs: every manifold could become one (or, in a compound, a
    // few), so steady play stops reallocating long before the pair count peaks.
    ReserveAhead(current_, static_cast<std::size_t>(manifolds));
    ReserveAhead(contacts_, static_cast<std::size_t>(manifolds) * 2);
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
        const int points = manifold.getNumContacts();
        if (points == 0) continue;
        const Entry& e0 = Entry::Of(*manifold.getBody0());
        const Entry& e1 = Entry::Of(*manifold.getBody1());
        // A manifold between compound bodies may hold points of several collider pairs; group them
        // so each pair's contacts sit together.
        unsigned taken = 0;
        // Each pass opens a pair at the first free point and collects the later points of the same
        // two parts. If points 0 and 2 belong to one pair and 1 to another, the first pass marks 0
        // and 2 in `taken` and the second takes 1.
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& first = manifold.getContactPoint(p);
            if ((taken & (1u << p)) || first.getDistance() > touchDistance) continue;
            const Part& p0 = e0.PartAt(first.m_index0);
            const Part& p1 = e1.PartAt(first.m_index1);
            // Puts the collider created first in `a`, so a pair has the same key in each step
            // whichever body Bullet lists first.
            const bool swapped = Less(p1.collider, p0.collider);
            auto side = [](const Entry& e, const Part& part) {
                // The body's object is left empty when the collider sits on it; otherwise Notify
                // would call its components twice.
                return Side{part.collider, part.object,
                            e.bodyObject == part.object ? ObjectId{} : e.bodyObject, e.preStepVelocity};
            };
            Pair pair;
            pair.a = swapped ? side(e1, p1) : side(e0, p0);
            pair.b = swapped ? side(e0, p0) : side(e1, p1);
            pair.trigger = p0.trigger || p1.trigger;
            pair.firstContact = static_cast<unsigned>(contacts_.size());
            for (int q = p; q < points; ++q) {
                const btManifoldPoint& point = manifold.getContactPoint(q);
                if ((taken & (1u << q)) || point.getDistance() > touchDistance) continue;
                // PartAt returns references into the entry's own list, so equal addresses mean the
                // same collider.
                if (&e0.PartAt(point.m_index0) != &p0 || &e1.PartAt(point.m_index1) != &p1) continue;
                taken |= 1u << q;
                // Bullet's normal points from body 1 towards body 0.
                const Vec3 normal = ToVec3(point.m_normalWorldOnB) * (swapped ? -1.0f : 1.0f);
                // The two surface points differ by the gap or overlap; the contact reported is
                // halfway between them.
                const Vec3 at = (ToVec3(point.getPositionWorldOnA()) + ToVec3(point.getPositionWorldOnB())) * 0.5f;
                contacts_.push_back({at, normal});
            }
            pair.contactCount = static_cast<unsigned>(contacts_.size()) - pair.firstContact;
            current_.push_back(pair);
        }
    }
    std::sort(current_.begin(), current_.end(), Before);
    // If several manifolds name the same two colliders, one pair stays, with only its own
    // contacts.
    current_.erase(std::unique(current_.begin(), current_.end(), Same), current_.end());
}

// With A and C touching now and A and B before, A is skipped, B exits because it orders before C,
// and C enters once the old list has run out. A pair in both lists gets no call, even if its
// contacts moved.
void ContactTracker::Dispatch() {
    std::size_t i = 0, j = 0;
    while (i < current_.size() || j < previous_.size()) {
        if (j == previous_.size() || (i < current_.size() && Before(current_[i], previous_[j]))) {
            Enter(current_[i++]);
        } else if (i == current_.size() || Before(previous_[j], current_[i])) {
            Exit(previous_[j++]);
        } else {
            ++i;
            ++j;
        }
    }
}

void ContactTracker::Enter(const Pair& pair) {
    if (pair.trigger) {
        auto enter = [](Component& listener, Component& other) { listener.OnTriggerEnter(other); };
        Notify(pair.a, pair.b, enter);
        Notify(pair.b, pair.a, enter);
        return;
    }
    Collide(pair.a, pair.b, 1.0f, pair.firstContact, pair.contactCount);
    Collide(pair.b, pair.a, -1.0f, pair.firstContact, pair.contactCount);
}

void ContactTracker::Exit(const Pair& pair) {
    // Solid pairs report only the start of a touch; their end passes without a callback.
    if (!pair.trigger) return;
    auto exit = [](Component& listener, Component& other) { listener.OnTriggerExit(other); };
    Notify(pair.a, pair.b, exit);
    Notify(pair.b, pair.a, exit);
}

// Stored normals point towards `a`, so they are flipped when `b` is the listener and each side
// sees normals pointing at itself. The span refers to contacts_ or scratch_, which later calls
// overwrite, so a listener that keeps contacts must copy the points.
void ContactTracker::Collide(const Side& self, const Side& other, float normalSign, unsigned first, unsigned count) {
    std::span<const ContactPoint> contacts(contacts_.data() + first, count);
    if (normalSign < 0) {
        scratch_.clear();
        for (const ContactPoint& c : contacts) scratch_.push_back({c.point, -c.normal});
        contacts = scratch_;
    }
    // Motion of the other side as seen from this one: 3 here and -1 there along x gives -4.
    const Vec3 relativeVelocity = other.velocity - self.velocity;
    Notify(self, other, [&](Component& listener, Component& otherCollider) {
        listener.OnCollisionEnter(Collision{otherCollider.gameObject(), otherCollider, relativeVelocity, contacts});
    });
}

}  // namespace engine::detail
