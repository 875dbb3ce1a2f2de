// Builds every screen of the game from its layout: the canvases in their drawing order (the HUD
// under the screens, popups over both), each screen's widgets and its behaviour component, bound
// and checked. Main thread only.
#pragma once

namespace engine {
class Scene;
class Camera;
}  // namespace engine
class BallHolderController;

namespace content {

void BuildScreens(engine::Scene& scene, BallHolderController& player, engine::Camera& camera);

}  // namespace content
