// Builds the one game scene: the game flow, every manager, the camera rig and its poses, the sun,
// the sea, the dead area, the arenas, the player's contestant with its skin and crown, the opponent
// template, the pools' templates, the match overlay and (until the screens exist) the automatic
// game flow. Call once on an empty scene, before the first frame. Main thread only.
#pragma once

#include <string>

#include "ai/AiFamily.h"
#include "engine/scene/Scene.h"

class BallHolderController;
namespace engine {
class Camera;
}

namespace content {

struct SceneOptions {
    // The player's contestant is steered by a bot that drags and lifts the pointer, and the flow
    // moves on from the title and the result by itself.
    bool autoplay = false;
    // Moves through the states the screens would drive (off once the screens exist).
    bool autoFlow = true;
    // Which AI steers the opponents.
    AiFamily aiFamily = kDefaultAiFamily;
    // The remote configuration's address template in place of the built-in one; empty = built-in.
    std::string configUrl;
};

struct GameScene {
    BallHolderController& player;
    engine::Camera& camera;
};

GameScene BuildGameScene(engine::Scene& scene, const SceneOptions& options);

}  // namespace content
