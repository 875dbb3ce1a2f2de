/*
 * Scales each frame's turn by deltaTime, so frame rate leaves the speed unchanged.
 */
#include "screens/GuangAnim.h"

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

void GuangAnim::Update() { transform().Rotate({0, 0, DegreesPerSecond * engine::Time::deltaTime()}, engine::Space::Self); }
