// A debugging aid: key Z asks the game flow for Game, key X for Title (each only where the flow's
// table allows it).
#pragma once

#include "engine/scene/Component.h"

class DebugController : public engine::Component {
public:
    DebugController() { SetNeeds(NeedsUpdate); }
    void Update() override;
};
