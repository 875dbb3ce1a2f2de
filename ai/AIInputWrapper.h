// The input component of an opponent of the steering family: it delegates every decision to one
// exchangeable controller (attack-player from its start, switched by the match rules through
// ChangeAI) and runs it once per rendered frame. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "arena/ISnowBallInput.h"
#include "arena/MatchAi.h"
#include "engine/physics/Layers.h"
#include "engine/scene/WeakRef.h"

class AIControllerRandomWalk;
class BallHolderController;
struct AiServices;

class AIInputWrapper : public ISnowBallInput, public MatchAiSwitch {
public:
    enum class AiType : std::int32_t { Random = 0, Stay = 1, RandomWalk = 2, AttackPlayer = 3 };

    explicit AIInputWrapper(const AiServices& services);
    ~AIInputWrapper() override;

    engine::LayerMask layerMask = 0;  // the layer "FieldCollider", taken at start
    engine::WeakRef<BallHolderController> character;

    // Random means AttackPlayer. Stay, RandomWalk and AttackPlayer install a fresh controller of that
    // kind; any other value keeps the current one. The controller is then initialised either way.
    void ChangeAI(AiType type);
    void SwitchTo(MatchAi behaviour) override { ChangeAI(static_cast<AiType>(behaviour)); }
    // The current controller; none before the component has started.
    AIControllerRandomWalk* ai() const { return ai_.get(); }

    void Start() override;
    void Update() override;

private:
    const AiServices& services_;
    std::unique_ptr<AIControllerRandomWalk> ai_;
};
