// Keeps a UI element over a 3D object: each frame, in Phase::UI after the camera has moved, the
// target's position plus worldOffset is projected to window pixels and the element's pivot is
// put there (plus screenOffset, in canvas units). The projection defaults to the main camera's
// WorldToScreenPoint; a point behind the camera, or a target that is gone, moves the element out
// of sight. Main thread only.
#pragma once

#include <functional>
#include <optional>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

namespace engine {

class WorldFollower : public Component {
public:
    using Projection = std::function<std::optional<Vec3>(Vec3 world)>;

    WeakRef<GameObject> target;
    Vec3 worldOffset{0, 0, 0};
    Vec2 screenOffset{0, 0};
    // World point to window pixels (z: distance in front), nullopt when it cannot be seen.
    Projection projection;

    WorldFollower() { SetNeeds(NeedsNone); }

    bool visible() const { return visible_; }
    // Places the element now; Ui calls it every frame.
    void Follow();

    void OnEnable() override;
    void OnDisable() override;

private:
    bool visible_ = false;
};

}  // namespace engine
