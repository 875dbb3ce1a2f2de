/*
 * Scales the turn by the frame time, so speed does not depend on frame rate.
 */
#include "arena/WindMillSails.h"

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

void WindMillSails::Update() { transform().Rotate({DegreesPerSecond * engine::Time::deltaTime(), 0, 0}); }
