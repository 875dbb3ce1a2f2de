// A debugging aid: key Z asks the game flow for Game, key X for Title (each only where the flow's
// table allows it).
#pragma once

#include "engine/scene/Component.h"

class StateManager;

class DebugController : public engine::Component {
public:
    explicit DebugController(StateManager& flow) : flow_(flow) { SetNeeds(NeedsUpdate); }
    void Update() override;

private:
    StateManager& flow_;
};
