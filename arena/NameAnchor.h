// A contestant's name label on the HUD canvas, kept 40 pixels above the contestant's head through
// the game camera at every physics step of CountDown, Game, LosePlayer and Result; moved out of
// sight once the contestant is gone or out. Sits on the label's UI object. Main thread only.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

namespace engine {
class Camera;
class Text;
}  // namespace engine
class BallHolderController;

class NameAnchor : public engine::Component {
public:
    static constexpr float PixelsAboveHead = 40;
    static constexpr engine::Vec3 Hidden{-10000, -10000, -10000};

    engine::WeakRef<engine::Camera> Camera;
    engine::WeakRef<engine::Text> text;
    engine::WeakRef<BallHolderController> Player;
    engine::WeakRef<engine::GameObject> Target;

    NameAnchor() { SetNeeds(NeedsNone); }

    // Shows `contestant`'s name; the player's own label is cyan with a black outline.
    void SetPlayer(BallHolderController& contestant);
    // Places the label for this step.
    void UpdatePosition();

    void Awake() override;
};
