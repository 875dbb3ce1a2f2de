// The on-screen arrow that shows a steering direction: its pivot turns towards the direction and
// the arrow slides out from the pivot by the direction's length, every frame. Main thread only.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

namespace engine {
class RectTransform;
}
class ISnowBallInput;

class SwipeControllerView : public engine::Component {
public:
    engine::WeakRef<ISnowBallInput> input;
    // The arrow's pivot (a UI element) and the arrow, a child of the pivot.
    engine::WeakRef<engine::RectTransform> arrawRig;
    engine::WeakRef<engine::GameObject> arraw;

    SwipeControllerView() { SetNeeds(NeedsUpdate); }
    void Update() override;
};
