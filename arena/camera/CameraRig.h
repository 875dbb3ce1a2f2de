// The follow rig on the game camera's object: keeps a target framed from the fixed direction the
// scene layout gives, at a distance that grows with the target's scale. Moves in physics steps
// while enabled; never rotates. Main thread only.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

class CameraRig : public engine::Component {
public:
    engine::WeakRef<engine::GameObject> Target;
    // How strongly the distance follows the target's scale.
    float ratioBySize = 1;
    engine::Vec3 defaultDir{0, 0, 0};
    float defaultDistance = 0;
    float currentDistance = 0;

    CameraRig() { SetNeeds(NeedsFixedUpdate); }

    void Start() override;
    void FixedUpdate() override;
};
