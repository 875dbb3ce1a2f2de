// The factories that build the match's physical objects from their definitions: a contestant's body
// with its head trigger, ball anchor and (for the player) rescue arm; a snowball; a field with its
// parts and spawn points. Content adds the looks through the templates in the definitions; the
// game, the tests and the benchmarks call the same factories. Main thread only.
#pragma once

#include <functional>

#include "arena/BallHolderController.h"
#include "arena/Field.h"
#include "arena/SnowBall.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

class ISnowBallInput;

// The body of one contestant. The contestant's own scale grows with kills; these sizes are at scale 1.
struct ContestantBodyDef {
    ContestantDef controller;
    float bodyRadius = 0.5f;
    float bodyHeight = 1.2f;
    float headRadius = 0.35f;
    engine::Vec3 headOffset{0, 1.1f, 0.25f};
    engine::Vec3 holdOffset{0, 0.5f, 1.1f};  // the held ball's anchor, local to the contestant
    float mass = 1;
    // Linear drag of the body: how quickly a push (a head-butt, a snowball) dies away on the ice.
    float drag = 0;
    float gravityScale = 1;
    bool withRescueArm = false;
    engine::Template rescueArmModel;  // optional: the visible arm, under the arm's object
    // Adds the steering source to the contestant's object (the swipe controller, an AI wrapper).
    std::function<ISnowBallInput&(engine::GameObject&)> addInput;
};

BallHolderController& MakeContestant(engine::Scene& scene, engine::Transform* parent, const ContestantBodyDef& def);

// A ball: its body (no gravity until shot), its collider tagged "SnowBall" and its first child, the
// visual model built by `model` (a plain sphere child when none is given).
engine::GameObject& MakeSnowBall(engine::Scene& scene, engine::Transform* parent, const SnowBallDef& def,
                                 const engine::Template& model = {});

// A field, hidden, initialised: its parts on the layer "FieldCollider", each with a BreakablePart.
Field& MakeField(engine::Scene& scene, engine::Transform* parent, const FieldDef& def);
