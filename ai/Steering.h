// Steering geometry shared by both AI families: the random walk heading, the flat heading towards a
// point, the human player as the match rules know it, and the edge probes, which look for ground
// ahead with short downward rays against one layer mask and turn the walk direction away from the
// field's edge. Queries the physics world as of its last step; allocates nothing. Main thread only.
#pragma once

#include "engine/core/Math.h"
#include "engine/physics/Layers.h"

class Steering {
public:
    // Draws x, then z, each in [-1, 1], then a strength in [0.2, 1]: a walk in a uniformly
    // scattered direction at between a fifth and full stick strength.
    static engine::Vec3 RandomWalkDirection();
    // The unit heading from `from` to `to` in the ground plane (y dropped).
    static engine::Vec3 FlatDirectionTo(engine::Vec3 from, engine::Vec3 to);
    // The mask of the layer "FieldCollider", the walkable ground.
    static engine::LayerMask FieldColliderMask();

    struct EdgeTurn {
        engine::Vec3 direction;      // the steering direction after the turns
        bool turned = false;         // any turn was made
        bool quarterTurned = false;  // the front near probe found no ground: a random quarter turn
    };
    static const engine::Quat leftTurn;   // +5° about the vertical axis
    static const engine::Quat rightTurn;  // −5°

    // Probes the ground ahead of a contestant at `position` with right axis `right`, moving along
    // `direction`, and turns that direction away from the edge. A zero direction probes nothing.
    static EdgeTurn AvoidFalling(engine::Vec3 direction, engine::Vec3 position, engine::Vec3 right,
                                 engine::LayerMask layerMask);
};
