// The crown the winning player wears: a gold circlet of points that bobs over the head. Main thread only.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Scene.h"

namespace content {

// The crown the winning player wears; carries a CrownMover.
engine::GameObject& MakeCrown(engine::Scene& scene, engine::Transform& parent);

}  // namespace content
