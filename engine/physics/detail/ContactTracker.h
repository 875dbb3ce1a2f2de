// Collider pairs touching after a physics step, compared with the pairs of the step before to
// produce enter and exit callbacks. Gather right after the step; Dispatch calls the components.
// Vectors are reused, so a steady scene allocates nothing. Implementation only; main thread only.
#pragma once

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine::detail {

class ContactTracker {
public:
    // Reads every manifold of the dispatcher; a pair touches when a point lies within `touchDistance`.
    void Gather(btDispatcher& dispatcher, float touchDistance);
    void Dispatch();
    std::size_t touchingCount() const { return current_.size(); }

private:
    struct Side {
        ObjectId collider;
        ObjectId object;      // the collider's game object
        ObjectId bodyObject;  // its body's game object, if the body sits elsewhere
        Vec3 velocity{0.0f};
    };
    struct Pair {
        Side a, b;  // a's collider id orders before b's
        bool trigger = false;
        unsigned firstContact = 0;  // into contacts_, normals pointing from b towards a
        unsigned contactCount = 0;
    };

    static bool Before(const Pair& x, const Pair& y);
    static bool Same(const Pair& x, const Pair& y);
    void Enter(const Pair& pair);
    void Exit(const Pair& pair);
    void Collide(const Side& self, const Side& other, float normalSign, unsigned first, unsigned count);

    std::vector<Pair> current_;
    std::vector<Pair> previous_;
    std::vector<ContactPoint> contacts_;
    std::vector<ContactPoint> scratch_;
};

}  // namespace engine::detail
