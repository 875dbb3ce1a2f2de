// Builds the one game scene: the game flow, every manager, the camera rig and its poses, the sun,
// the sea, the dead area, the arenas, the player's contestant with its skin and crown, the opponent
// template, the pools' templates and every screen. Call once on an empty scene, before the first
// frame. Main thread only.
#pragma once

#include <string>

#include "ai/AiFamily.h"
#include "engine/scene/Scene.h"

class BallHolderController;
struct AiServices;
namespace engine {
class Camera;
}
namespace screens {
struct ScreenServices;
}

namespace content {

struct SceneOptions {
    // The player's contestant is steered by a bot that drags and lifts the pointer, and the
    // screens' buttons are tapped the same way, so the game plays itself.
    bool autoplay = false;
    // Which AI steers the opponents.
    AiFamily aiFamily = kDefaultAiFamily;
    // The remote configuration's address template in place of the built-in one; empty = built-in.
    std::string configUrl;
    // Until a server answers, play with the last configuration a server gave, else the one shipped
    // in the resources, as the installed game does. Off, there is no configuration until a download
    // succeeds (what most tests of other parts want).
    bool offlineConfig = false;
};

struct GameScene {
    BallHolderController& player;
    engine::Camera& camera;
    // What the opponents' steering is handed, for a template that swaps their AI family.
    const AiServices& ai;
    const screens::ScreenServices& screens;  // what the screens were handed; lives with the scene
};

GameScene BuildGameScene(engine::Scene& scene, const SceneOptions& options);

}  // namespace content
