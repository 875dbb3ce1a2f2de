/*
 * Steps a phase and places the finger from it; y runs at twice x's rate, which makes the eight.
 */
#include "arena/input/TutorialMovement.h"

#include <cmath>

#include "engine/scene/Transform.h"

void TutorialMovement::Update() {
    t += animationSpeed;
    if (t > 2 * engine::kPi) t -= 2 * engine::kPi;
    if (engine::GameObject* finger = Finger.Get()) {
        // Multiplying by the absolute value squares the size but keeps the sign: s = -0.5 gives
        // -0.25 of the width.
        const float s = std::sin(t);
        finger->transform().SetLocalPosition({s * std::abs(s) * width, std::sin(2 * t) * height, 0});
    }
}
