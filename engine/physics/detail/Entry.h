// The world's record of one Bullet collision object: a body with its solid colliders, or one
// static or trigger collider on its own. Records point at Bullet objects and name components only
// by ObjectId. Implementation only; main thread only.
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"

namespace engine::detail {

// One collider's shape inside a record.
struct Part {
    ObjectId collider;
    ObjectId object;  // the collider's game object
    Collider::Kind kind = Collider::Kind::Sphere;
    int capsuleAxis = 1;
    bool trigger = false;
    bool triggersOnStatic = true;
    std::unique_ptr<btCollisionShape> shape;
    // What was last applied, so unchanged sizes and offsets cost nothing.
    Vec3 dims{-1.0f};
    Vec3 offset{0.0f};
    Quat offsetRotation{1, 0, 0, 0};
    float friction = 0.6f;
    float bounciness = 0.0f;
    // The collider's offset and size fields as last read (see Entry::chainChanges).
    Vec3 center{0.0f};
    Vec3 sizeFields{-1.0f};
};

struct Entry {
    enum class Kind { Body, Loose };
    Kind kind = Kind::Loose;
    ObjectId root;        // game object at the root of the tree the record belongs to
    ObjectId owner;       // the outermost object of its chain that has a body, else its own object
    ObjectId component;   // the Rigidbody of a body, the Collider of a loose record
    ObjectId anchor;      // the game object whose transform places the Bullet object
    ObjectId body;        // the Rigidbody that moves the record, if any
    ObjectId bodyObject;  // that Rigidbody's game object
    std::vector<Part> parts;  // a loose record has exactly one
    std::unique_ptr<btCompoundShape> compound;  // bodies whose shape is not one centred collider
    std::unique_ptr<btCollisionObject> object;

    // Filter inputs, refreshed every step; a change re-inserts the object so pairs are refiltered.
    int layer = 0;
    bool detect = true;
    bool kinematic = false;
    // Attached to a Rigidbody (dynamic or kinematic), as opposed to static.
    bool moving() const { return body.generation != 0; }

    // Body settings last applied.
    float mass = -1.0f;
    bool useGravity = true;
    float gravityScale = 1.0f;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    // World pose as the transform reads it after the last sync, to see moves made from outside.
    Vec3 position{0.0f};
    Quat rotation{1, 0, 0, 0};
    bool placed = false;
    // Switched off while its component is inactive: kept in Bullet's world, out of every pair and
    // out of the simulation, until the component comes back with the same shape (a pooled object).
    bool parked = false;
    // Synced from the scene as if new at the next step (after being parked).
    bool repush = false;
    // A body with one shape whose offset from the body's object changed must be placed afresh.
    bool reposition = false;
    bool movedKinematically = false;
    Vec3 moveTarget{0.0f};
    Quat moveTargetRotation{1, 0, 0, 0};
    Vec3 preStepVelocity{0.0f};
    // Of a static record as last synced: the change counts of its transform and its ancestors
    // summed, and the process's re-parenting count. While both stand and the collider's fields
    // are as they were, nothing about it can have changed.
    std::uint64_t chainChanges = 0;
    std::uint64_t reparentsSeen = ~std::uint64_t{0};

    bool trigger() const { return kind == Kind::Loose && parts[0].trigger; }
    // A trigger that leaves static solids alone, or a static solid.
    bool ignoresStaticSolids() const { return trigger() && !parts[0].triggersOnStatic; }
    bool staticSolid() const { return !moving() && !trigger(); }
    bool dynamic() const { return kind == Kind::Body && !kinematic; }
    // A kinematic body with no solid collider (a part that only carries triggers).
    bool shapelessKinematic() const { return kind == Kind::Body && kinematic && parts.empty(); }
    btRigidBody* rigidBody() const { return kind == Kind::Body ? static_cast<btRigidBody*>(object.get()) : nullptr; }
    // The part a contact or ray hit names by Bullet's child index.
    const Part& PartAt(int childIndex) const {
        return parts[compound && childIndex >= 0 && childIndex < static_cast<int>(parts.size()) ? childIndex : 0];
    }
    static Entry& Of(const btCollisionObject& object) { return *static_cast<Entry*>(object.getUserPointer()); }
};

}  // namespace engine::detail
