// The autoplay player: it heads for the nearest contestant still in, backs off from edges it can
// see coming (a ground probe ahead), and shoots once its ball is big enough and the target is in
// front of it. AutoplayPointer carries this out by dragging and lifting a pointer, so the player's
// swipe controls are exercised exactly as a finger would. Main thread only.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

class BallHolderController;
struct ArenaServices;

namespace content {

struct BotDecision {
    engine::Vec3 direction{0, 0, 0};  // length at most 1
    bool shoot = false;
};

struct BotStyle {
    float minShotSize = 1.0f;    // the ball it waits for before shooting
    float aimDegrees = 14;       // how well lined up a shot must be
    float shotRange = 11;        // metres
    float edgeProbe = 1.8f;      // how far ahead it looks for the field's edge
    float wanderDegrees = 25;    // how much it weaves while closing in
};

// How far a player falls short of the bot's perfect information at every frame. The defaults are
// none at all: the bot as it is.
struct BotHandicap {
    float reactionSeconds = 0;  // it decides afresh this often, and holds its course in between
    float aimErrorDegrees = 0;  // each decision's heading is off by a draw within ± this
    float edgeAwareness = 1;    // the chance that a decision heeds an edge ahead
    float shotsPerSecond = 0;   // at most this many shots a second; 0 = whenever a shot lines up
    float speed = 1;            // the share of full steering it uses (0 … 1)
};

// A newcomer in their first games: slow to react, off in aim, blind to the edge now and then,
// shooting seldom and steering short of full.
inline BotHandicap NewcomerHandicap() {
    return {.reactionSeconds = 0.7f, .aimErrorDegrees = 35, .edgeAwareness = 0.7f, .shotsPerSecond = 0.5f, .speed = 0.85f};
}

// `seesEdges` false: it heads on regardless of the field's edge. `aimOffsetDegrees`: it misjudges
// where its rival is by this much, in its heading and in its shots.
// `arena` gives the match's contestants and field.
BotDecision DecideFor(const BallHolderController& self, const ArenaServices& arena, const BotStyle& style, float phase,
                      bool seesEdges = true, float aimOffsetDegrees = 0);

// Drives the player's swipe controller with injected pointer events during Game.
class AutoplayPointer : public engine::Component {
public:
    BotStyle style{1.2f, 10, 12, 2.0f, 15};
    BotHandicap handicap;
    AutoplayPointer() { SetNeeds(NeedsUpdate); }
    // The match's managers, bound before the component starts.
    void Bind(const ArenaServices& arena) { arena_ = &arena; }
    void Awake() override;
    void Update() override;

private:
    // The decision in force: the bot's of this frame, or the handicapped player's last one.
    BotDecision Decide(const BallHolderController& self);

    const ArenaServices* arena_ = nullptr;
    engine::WeakRef<BallHolderController> self_;
    engine::Vec2 pointer_{0, 0};
    bool pressed_ = false;
    float phase_ = 0;
    BotDecision held_;
    double heldSince_ = -1;  // game time of the held decision; < 0 before the first
    double lastShot_ = -1e9;
};

}  // namespace content
