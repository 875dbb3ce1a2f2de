/*
 * Turns by frame and not by time, so a full circle takes 360 frames.
 */
#include "arena/input/DebugAIController.h"

void DebugAIController::Start() { SetDirection({0.05f, 0.05f, 0.05f}); }

void DebugAIController::Update() { SetDirection(engine::AngleAxis(1, engine::vec3::up) * Direction()); }
