/*
 * Scales the turn by frame time: 0.02 seconds gives 0.6 degrees.
 */
#include "arena/ModelViewer.h"

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

void ModelViewer::Update() {
    transform().Rotate({0, DegreesPerSecond * engine::Time::deltaTime(), 0}, engine::Space::Self);
}
