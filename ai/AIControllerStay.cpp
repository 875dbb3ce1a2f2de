/*
 * Replaces the base Update outright, so neither its timer nor its edge check runs.
 */
#include "ai/AIControllerStay.h"

#include "ai/AIInputWrapper.h"
#include "engine/core/Math.h"

void AIControllerStay::Update() {
    if (AIInputWrapper* in = Input()) in->SetDirection(engine::vec3::zero);
}
