// A debugging steering source: a short direction turned 1° about the vertical axis every frame, so
// a contestant using it circles slowly.
#pragma once

#include "arena/ISnowBallInput.h"

class DebugAIController : public ISnowBallInput {
public:
    DebugAIController() { SetNeeds(NeedsUpdate); }
    void Start() override;
    void Update() override;
};
