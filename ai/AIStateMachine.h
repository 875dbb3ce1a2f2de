// The input component of an opponent of the state-machine family: at start it takes the strategy
// of the difficulty level then in force (the scene's DebugUI, else the default level of
// AiDifficultyTable), builds its machine (init, walk, attack, dead) and enters the walk; every
// rendered frame it runs the current state's Reason, then its Act. Main thread only.
#pragma once

#include <memory>

#include "ai/AiStrategy.h"
#include "ai/FSMSystem.h"
#include "arena/ISnowBallInput.h"
#include "engine/physics/Layers.h"
#include "engine/scene/WeakRef.h"

class BallHolderController;
struct AiServices;

class AIStateMachine : public ISnowBallInput {
public:
    explicit AIStateMachine(const AiServices& services) : services_(services) { SetNeeds(NeedsUpdate); }

    engine::LayerMask layerMask = 0;  // the layer "FieldCollider", taken at start
    engine::WeakRef<BallHolderController> character;

    const std::shared_ptr<AiStrategy>& Strategy() const { return _strategy; }
    // The machine; none before the component has started.
    FSMSystem<BallHolderController>* fsm() const { return fsm_.get(); }
    void MakeFSM();
    // The match rules' switch of opponent AIs reaches only the steering family: this does nothing.
    void ChangeAI(StateID state);

    void Start() override;
    void Update() override;

private:
    const AiServices& services_;
    std::shared_ptr<AiStrategy> _strategy;
    std::unique_ptr<FSMSystem<BallHolderController>> fsm_;
};
