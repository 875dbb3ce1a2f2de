// The pools' templates: the snowball (a slightly faceted white sphere), the crash puff of snow, the
// blow effect of a hit contestant (a burst of sparks and flakes) and the ski trail. Scene data.
#pragma once

#include "arena/PoolManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

namespace content {

// `camera` is the game camera, which snowballs use to put their effects in front of themselves.
PoolDef MakePoolDef(engine::WeakRef<engine::GameObject> camera);

// The falling-snow effect, a wide emitter high above the field.
engine::GameObject& MakeSnowFall(engine::Scene& scene, engine::Transform* parent);

}  // namespace content
