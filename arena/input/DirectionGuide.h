// An edge-of-screen pointer to an opponent that is off screen: it sits just inside the screen border
// where the opponent lies (far enough in for its arrow and name to show whole), its arrow turns to
// point from the screen centre towards the opponent and its name stays upright; hidden while the
// opponent is on screen, gone once it is out. The HUD creates one per
// opponent and updates it every physics step of CountDown and Game. Main thread only.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

namespace engine {
class Camera;
class Text;
}  // namespace engine
class BallHolderController;

class DirectionGuide : public engine::Component {
public:
    static constexpr engine::Vec3 Gone{-10000, -10000, -10000};
    static constexpr engine::Vec3 OnScreen{-1000, -1000, 0};

    engine::WeakRef<engine::Camera> camera;
    engine::WeakRef<engine::Text> nameText;
    engine::WeakRef<engine::GameObject> arrow;  // the part that turns; the name does not
    float margin = 90;                          // window pixels kept between the pointer and the edge
    engine::WeakRef<BallHolderController> target;

    DirectionGuide() { SetNeeds(NeedsNone); }

    void Init(BallHolderController& player, engine::Color color);
    void UpdatePosition();

    // Where the guide goes for a target at screen point `p` on a screen of `size`, kept `margin`
    // inside the border, and its arrow's turn in degrees about the screen normal.
    struct Placement {
        engine::Vec3 position;
        float angle;
    };
    static Placement PlaceFor(engine::Vec3 p, engine::Vec2 size, float margin = 0);
};
