// The steering controller of an opponent that stands still: every frame its direction is zero; it
// never re-decides, probes or shoots. Owned and run by an AIInputWrapper.
#pragma once

#include "ai/AIControllerRandomWalk.h"

class AIControllerStay : public AIControllerRandomWalk {
public:
    void Update() override;
};
