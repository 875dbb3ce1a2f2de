// The steering controller of a wandering opponent, and the base of the other steering controllers:
// a plain object owned by an AIInputWrapper, run once per rendered frame by it. It re-decides its
// walk every UpdateIntervalTime seconds, considers shooting as the configuration's AI rule says,
// and turns away from the field's edge every frame. It only writes the wrapper's Direction and
// calls the contestant's Shoot. Main thread only.
#pragma once

#include "engine/physics/Layers.h"
#include "engine/scene/WeakRef.h"

class AIInputWrapper;
class BallHolderController;
struct ArenaServices;
struct GameConfig;

class AIControllerRandomWalk {
public:
    AIControllerRandomWalk() = default;
    virtual ~AIControllerRandomWalk() = default;
    AIControllerRandomWalk(const AIControllerRandomWalk&) = delete;
    AIControllerRandomWalk& operator=(const AIControllerRandomWalk&) = delete;

    // Stores the four and draws a new interval in [1, 2.5]; the timer is kept.
    virtual void Init(AIInputWrapper& input, BallHolderController* character, engine::LayerMask layerMask,
                      const ArenaServices& arena);
    virtual void Update();

    float UpdateIntervalTime = 2;  // seconds between re-decisions
    float timer = 0;               // seconds gathered towards the next re-decision

protected:
    virtual void UpdateAiStatus();
    virtual void ThoughtShooting();
    void AvoidFalling();

    // The loaded remote configuration, or none before one has arrived.
    const GameConfig* LoadedConfig() const;
    // The human contestant, or none once it is gone.
    BallHolderController* HumanPlayer() const;
    AIInputWrapper* Input() const;
    BallHolderController* Character() const;

    engine::WeakRef<AIInputWrapper> input;
    engine::WeakRef<BallHolderController> character;
    engine::LayerMask layerMask = 0;
    const ArenaServices* arena_ = nullptr;
};
