// What the in-game display shows over a match until the HUD exists: the steering arrow at the
// bottom of the screen, a name label above every contestant, and an edge pointer to every opponent
// that is off screen. Labels and pointers are made afresh when each countdown starts. Sits on the
// overlay canvas. Main thread only.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

namespace engine {
class Camera;
}
class ISnowBallInput;
class DirectionGuide;

namespace content {

class MatchOverlay : public engine::Component {
public:
    engine::WeakRef<engine::Camera> camera;
    engine::WeakRef<ISnowBallInput> playerInput;

    MatchOverlay() { SetNeeds(NeedsNone); }
    void Start() override;

private:
    void BuildArrow();
    void ClearMarkers();
    void MakeMarkers();
    void UpdateGuides();

    std::vector<engine::WeakRef<engine::GameObject>> markers_;
    std::vector<engine::WeakRef<DirectionGuide>> guides_;
};

}  // namespace content
