// The autoplay player: it heads for the nearest contestant still in, backs off from edges it can
// see coming (a ground probe ahead), and shoots once its ball is big enough and the target is in
// front of it. AutoplayPointer carries this out by dragging and lifting a pointer, so the player's
// swipe controls are exercised exactly as a finger would. Main thread only.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

class BallHolderController;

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

BotDecision DecideFor(const BallHolderController& self, const BotStyle& style, float phase);

// Drives the player's swipe controller with injected pointer events during Game.
class AutoplayPointer : public engine::Component {
public:
    BotStyle style{1.2f, 10, 12, 2.0f, 15};
    AutoplayPointer() { SetNeeds(NeedsUpdate); }
    void Awake() override;
    void Update() override;

private:
    engine::WeakRef<BallHolderController> self_;
    engine::Vec2 pointer_{0, 0};
    bool pressed_ = false;
    float phase_ = 0;
};

}  // namespace content
