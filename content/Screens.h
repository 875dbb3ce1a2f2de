// Builds every screen of the game from its layout: the canvases in their drawing order (the HUD
// under the screens, popups over both), each screen's widgets and its behaviour component, bound
// and checked, each with the scene's screen services. Main thread only.
#pragma once

namespace engine {
class Scene;
class Camera;
}  // namespace engine
class BallHolderController;
class MessagePopup;
namespace screens {
struct ScreenServices;
}

namespace content {

// Returns the message banner (the adverts' notices go there too).
MessagePopup& BuildScreens(engine::Scene& scene, BallHolderController& player, engine::Camera& camera,
                           const screens::ScreenServices& services);

}  // namespace content
